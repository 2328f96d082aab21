/*
 * Tests a whole file name against the pattern of part files.
 */
#include "text/PartFileName.h"

#include <QRegularExpression>

bool isPartFileName(QStringView fileName)
{
    // The dot must also match line breaks, which Linux allows in file names.
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.tavrinmc-[A-Za-z0-9]{6}\\.part$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return pattern.match(fileName).hasMatch();
}
