#include "engine/OutputFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Past this many taken names something else is wrong; the row says so rather than trying on.
constexpr int mostNumbersTried = 10000;

// Anything of that name, a dangling link included, keeps the name taken.
bool isTaken(const QString &path)
{
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();
}

} // namespace

QString numberedPath(const QString &composedPath, int n)
{
    if (n == 1)
        return composedPath;
    const qsizetype nameStart = composedPath.lastIndexOf(u'/') + 1;
    const qsizetype fullStop = composedPath.lastIndexOf(u'.');
    const qsizetype extensionStart = fullStop > nameStart ? fullStop : composedPath.size();
    return composedPath.first(extensionStart) + QStringLiteral(" (%1)").arg(n) + composedPath.sliced(extensionStart);
}

ReservedOutput reserveOutputFile(const QString &composedPath)
{
    for (int n = 1; n <= mostNumbersTried; ++n) {
        const QString candidate = numberedPath(composedPath, n);
        QFile file(candidate);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return {candidate, QString()};
        if (!isTaken(candidate))
            return {QString(), QStringLiteral("The output file \"%1\" could not be created: %2.")
                                   .arg(candidate, file.errorString())};
    }
    return {QString(), QStringLiteral("No free name was found for the output file \"%1\".").arg(composedPath)};
}
