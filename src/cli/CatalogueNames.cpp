#include "cli/CatalogueNames.h"

#include "catalogue/ChannelChoices.h"
#include "catalogue/OutputFormats.h"

#include <QString>

namespace {

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

template <typename Matches>
QList<int> formatsWhere(Matches matches)
{
    QList<int> found;
    for (int index = 0; index < outputFormatCount; ++index) {
        if (matches(outputFormats[std::size_t(index)], index))
            found << index;
    }
    return found;
}

} // namespace

QList<int> formatsNamed(QStringView name)
{
    // The ways of naming a format, the most exact first; the first way that finds any wins.
    const QList<int> candidates[] {
        formatsWhere([name](const OutputFormat &format, int) { return format.formatArgument == name; }),
        formatsWhere([name](const OutputFormat &format, int) { return sameName(format.displayName, name); }),
        formatsWhere([name](const OutputFormat &, int index) { return sameName(formatListText(index), name); }),
        formatsWhere([name](const OutputFormat &, int index) { return sameName(shortFormatName(index), name); }),
    };
    for (const QList<int> &found : candidates) {
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QString ambiguityText(const QString &name, const QList<int> &formats)
{
    QStringList entries;
    for (int format : formats)
        entries << QStringLiteral("'%1'").arg(outputFormats[std::size_t(format)].displayName);
    return QStringLiteral("'%1' names %2 formats: %3; give one by its name").arg(name).arg(formats.size()).arg(entries.join(u", "));
}

std::optional<int> findCodec(StreamKind kind, int formatIndex, bool showAll, QStringView label)
{
    const int size = codecListSize(kind, formatIndex, showAll);
    for (int position = 0; position < size; ++position) {
        if (sameName(codecLabel(kind, formatIndex, showAll, position), label))
            return position;
    }
    return std::nullopt;
}

std::optional<int> findChannels(QStringView label)
{
    const QString spelled = label.toString().replace(u'-', u' ');
    for (std::size_t position = 0; position < channelChoices.size(); ++position) {
        if (sameName(channelChoices[position].label, spelled))
            return int(position);
    }
    return std::nullopt;
}
