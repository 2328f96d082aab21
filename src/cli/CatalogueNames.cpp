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
std::optional<int> firstFormat(Matches matches)
{
    for (int index = 0; index < outputFormatCount; ++index) {
        if (matches(index))
            return index;
    }
    return std::nullopt;
}

std::optional<int> onlyFormatWithShortName(QStringView name)
{
    std::optional<int> found;
    for (int index = 0; index < outputFormatCount; ++index) {
        if (!sameName(shortFormatName(index), name))
            continue;
        if (found)
            return std::nullopt;
        found = index;
    }
    return found;
}

} // namespace

std::optional<int> findFormat(QStringView name)
{
    if (const std::optional<int> byArgument = findFormatByArgument(name))
        return byArgument;
    if (const auto byName = firstFormat([name](int i) { return sameName(outputFormats[std::size_t(i)].displayName, name); }))
        return byName;
    if (const auto byEntry = firstFormat([name](int i) { return sameName(formatListText(i), name); }))
        return byEntry;
    return onlyFormatWithShortName(name);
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
