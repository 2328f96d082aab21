/*
 * Answers questions about codec lists by turning a list position into a catalogue entry. The label
 * and argument lookups share codecAt, which hides the difference between the catalogue-wide lists
 * and a format's own list, where "Default" is put in front of the stored entries. Option sets and
 * hardware interfaces exist only for a format's own entries, so those lookups go straight to the
 * profile. Where only an encoder is known, the profiles are searched by the first word of the
 * argument.
 */
#include "catalogue/CodecLookup.h"

#include "catalogue/FormatProfiles.h"
#include "catalogue/ShowAllLists.h"

#include <algorithm>

namespace {

const FormatProfile *profileOf(int formatIndex)
{
    if (!isValidFormatIndex(formatIndex))
        return nullptr;
    return &formatProfiles[std::size_t(formatIndex)];
}

// The entry behind a profile-mode position, or nullptr.
template <typename Entry>
const Entry *profileEntryAt(std::span<const Entry> entries, int position)
{
    // Position 0 is "Default" and has no stored entry. With three entries, positions 1 to 3 map to
    // indices 0 to 2.
    if (position < 1 || position > int(entries.size()))
        return nullptr;
    return &entries[std::size_t(position - 1)];
}

// Both members are views that own no text, so what they point to must outlive every use of the
// result.
struct CodecAt
{
    QStringView label;
    QStringView argument;
};

constexpr QStringView defaultCodecLabel = u"Default";

std::span<const CodecChoice> showAllCodecs(StreamKind kind)
{
    if (kind == StreamKind::Video)
        return allVideoCodecs;
    return allAudioCodecs;
}

template <typename Entry>
std::optional<CodecAt> profileCodecAt(std::span<const Entry> entries, int position)
{
    const Entry *entry = profileEntryAt(entries, position);
    if (entry == nullptr)
        return std::nullopt;
    return CodecAt {entry->label, entry->argument};
}

std::optional<CodecAt> codecAt(StreamKind kind, int formatIndex, bool showAll, int position)
{
    if (showAll) {
        const std::span<const CodecChoice> all = showAllCodecs(kind);
        if (position < 0 || position >= int(all.size()))
            return std::nullopt;
        return CodecAt {all[std::size_t(position)].label, all[std::size_t(position)].argument};
    }
    const FormatProfile *profile = profileOf(formatIndex);
    if (profile == nullptr)
        return std::nullopt;
    // "Default" is made up here, as the profile does not store it; it exists even for a format
    // without entries.
    if (position == 0)
        return CodecAt {defaultCodecLabel, {}};
    if (kind == StreamKind::Video)
        return profileCodecAt(profile->videoEntries, position);
    return profileCodecAt(profile->audioEntries, position);
}

} // namespace

int codecListSize(StreamKind kind, int formatIndex, bool showAll)
{
    if (showAll)
        return int(showAllCodecs(kind).size());
    const FormatProfile *profile = profileOf(formatIndex);
    if (profile == nullptr)
        return 0;
    const std::size_t entries =
        kind == StreamKind::Video ? profile->videoEntries.size() : profile->audioEntries.size();
    // The added one is "Default", so a valid format never has an empty list, while an invalid one
    // gives 0.
    return 1 + int(entries);
}

QStringView codecLabel(StreamKind kind, int formatIndex, bool showAll, int position)
{
    const std::optional<CodecAt> codec = codecAt(kind, formatIndex, showAll, position);
    return codec ? codec->label : QStringView();
}

std::optional<QStringView> codecArgument(StreamKind kind, int formatIndex, bool showAll, int position)
{
    // Checked before the lookup because codecAt does find "Default"; without this, callers would
    // get an argument to write for it.
    if (position == 0)
        return std::nullopt;
    const std::optional<CodecAt> codec = codecAt(kind, formatIndex, showAll, position);
    if (!codec)
        return std::nullopt;
    return codec->argument;
}

std::optional<int> findCodecByLabel(StreamKind kind, int formatIndex, bool showAll, QStringView label,
                                    Qt::CaseSensitivity sensitivity)
{
    const int size = codecListSize(kind, formatIndex, showAll);
    for (int position = 0; position < size; ++position) {
        if (codecLabel(kind, formatIndex, showAll, position).compare(label, sensitivity) == 0)
            return position;
    }
    return std::nullopt;
}

// The position is always read as a profile-mode one; a Show-all position would pick an unrelated
// entry.
const VideoOptions *videoOptionsAt(int formatIndex, int position)
{
    const FormatProfile *profile = profileOf(formatIndex);
    const VideoCodecEntry *entry = profile ? profileEntryAt(profile->videoEntries, position) : nullptr;
    return entry ? entry->options : nullptr;
}

const AudioOptions *audioOptionsAt(int formatIndex, int position)
{
    const FormatProfile *profile = profileOf(formatIndex);
    const AudioCodecEntry *entry = profile ? profileEntryAt(profile->audioEntries, position) : nullptr;
    return entry ? entry->options : nullptr;
}

int preselectedCodecPosition(StreamKind kind, int formatIndex, bool showAll)
{
    // A size of 1 means "Default" alone, so position 1 would lie outside the list.
    return showAll || codecListSize(kind, formatIndex, showAll) <= 1 ? 0 : 1;
}

HardwareInterface hardwareInterfaceAt(int formatIndex, int position)
{
    const FormatProfile *profile = profileOf(formatIndex);
    const VideoCodecEntry *entry = profile ? profileEntryAt(profile->videoEntries, position) : nullptr;
    return entry ? entry->hardware : HardwareInterface::None;
}

QStringView encoderNameOf(QStringView argument)
{
    const qsizetype nameEnd = argument.indexOf(u' ');
    // "libx264 -preset fast" gives "libx264"; an argument without a space is the name as a whole.
    return nameEnd < 0 ? argument : argument.first(nameEnd);
}

const VideoCodecEntry *firstEntryOfEncoder(QStringView encoder)
{
    for (const FormatProfile &profile : formatProfiles) {
        for (const VideoCodecEntry &entry : profile.videoEntries) {
            if (encoderNameOf(entry.argument) == encoder)
                return &entry;
        }
    }
    return nullptr;
}

namespace {

std::optional<QualityRange> rangeOf(const VideoOptions *options)
{
    // An option set without quality levels counts as having no range, whatever its qualityRange
    // holds.
    if (options == nullptr || options->qualityLevels.empty())
        return std::nullopt;
    return options->qualityRange;
}

} // namespace

std::optional<QualityRange> qualityRangeAt(int formatIndex, bool showAll, int position)
{
    if (!showAll)
        return rangeOf(videoOptionsAt(formatIndex, position));
    const std::optional<QStringView> argument = codecArgument(StreamKind::Video, formatIndex, true, position);
    // An empty argument names no encoder, and its empty name would otherwise match any entry whose
    // argument is empty too.
    if (!argument || argument->isEmpty())
        return std::nullopt;
    for (const FormatProfile &profile : formatProfiles) {
        for (const VideoCodecEntry &entry : profile.videoEntries) {
            // An entry with the right encoder but no levels does not end the search, since another
            // format may offer the same encoder with levels. That is why firstEntryOfEncoder,
            // which stops at the first match, would not do here.
            if (encoderNameOf(entry.argument) == encoderNameOf(*argument) && rangeOf(entry.options))
                return rangeOf(entry.options);
        }
    }
    return std::nullopt;
}

int nearestCodecPosition(StreamKind kind, int formatIndex, bool showAll, int position)
{
    const int size = codecListSize(kind, formatIndex, showAll);
    // With four positions, 9 becomes 3 and -2 becomes 0. The inner max keeps the upper bound from
    // falling to -1 for an empty list, as std::clamp needs ordered bounds; the result is then 0,
    // which callers must not take for an existing entry.
    return std::clamp(position, 0, std::max(size - 1, 0));
}
