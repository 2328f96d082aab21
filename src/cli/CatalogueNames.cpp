/*
 * Words the refusal for a name that fits several formats, and finds a channel choice by turning a
 * typed label into the catalogue's spelling before the lookup.
 */
#include "cli/CatalogueNames.h"

#include "catalogue/ChannelChoices.h"
#include "catalogue/OutputFormats.h"

#include <QString>

QString ambiguityText(const QString &name, const QList<int> &formats)
{
    QStringList entries;
    for (int format : formats)
        entries << QStringLiteral("'%1'").arg(outputFormats[std::size_t(format)].displayName);
    return QStringLiteral("'%1' names %2 formats: %3; give one by its name").arg(name).arg(formats.size()).arg(entries.join(u", "));
}

std::optional<int> findChannels(QStringView label)
{
    return findChannelChoice(label.toString().replace(u'-', u' '), Qt::CaseInsensitive);
}
