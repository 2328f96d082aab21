/*
 * Applies a choice of format, codec or list mode to a Configuration, followed by the values that
 * depend on it. The mode or format is stored first, since the codec positions and preselected
 * values are then looked up from the stored state. settleCodec reads both, so it needs them set
 * beforehand, and it tries codec positions through the caller's function.
 */
#include "settings/PanelPicks.h"

namespace {

void preselectValues(Configuration &c, StreamKind kind)
{
    const PreselectedValues preselected = preselectedValues(c);
    if (kind == StreamKind::Video) {
        setFrameSize(c, preselected.frameSize);
        c.frameRate = preselected.frameRate;
        c.videoBitrate = preselected.videoBitrate;
        return;
    }
    c.sampleRate = preselected.sampleRate;
    c.audioBitrate = preselected.audioBitrate;
    c.channelsIndex = preselected.channelsIndex;
}

} // namespace

void pickShowAll(Configuration &configuration, bool showAll)
{
    configuration.showAll = showAll ? 1 : 0;
    configuration.videoCodecIndex = 0;
    configuration.audioCodecIndex = 0;
    // With the whole lists on, this only stores the format again and both codecs stay at 0;
    // otherwise it replaces those zeros with the format's preselected positions.
    pickFormat(configuration, configuration.formatIndex);
    // The whole lists preselect no values.
    if (showAll) {
        for (StreamKind kind : {StreamKind::Video, StreamKind::Audio})
            preselectValues(configuration, kind);
    }
}

void pickFormat(Configuration &configuration, int formatIndex)
{
    configuration.formatIndex = formatIndex;
    if (isShowAllOn(configuration))
        return;
    for (StreamKind kind : {StreamKind::Video, StreamKind::Audio}) {
        // The codec goes in before its values, because preselectValues looks them up from the
        // configuration as it stands.
        codecIndexOf(configuration, kind) = preselectedCodecPosition(kind, formatIndex, false);
        preselectValues(configuration, kind);
    }
}

void pickCodec(Configuration &configuration, StreamKind kind, int position)
{
    codecIndexOf(configuration, kind) = position;
    if (!isShowAllOn(configuration) && position != 0)
        preselectValues(configuration, kind);
}

CodecSettling settleCodec(Configuration &configuration, StreamKind kind, const CodecWorks &works)
{
    const bool showAll = isShowAllOn(configuration);
    const int preselected = preselectedCodecPosition(kind, configuration.formatIndex, showAll);
    // A reference, so a position of 0 is replaced in the configuration even when the result is
    // NoneWorks.
    qint32 &position = codecIndexOf(configuration, kind);
    if (position == 0)
        position = preselected;
    if (works(position))
        return CodecSettling::Kept;
    // From the entry the panel preselects, round the list, as the panel looks.
    const int size = codecListSize(kind, configuration.formatIndex, showAll);
    // With 5 entries and 3 preselected, the order is 3, 4, 0, 1, 2. An empty list skips the loop,
    // so the remainder never divides by zero.
    for (int step = 0; step < size; ++step) {
        const int candidate = (preselected + step) % size;
        if (works(candidate)) {
            position = candidate;
            if (!showAll)
                preselectValues(configuration, kind);
            return CodecSettling::Moved;
        }
    }
    return CodecSettling::NoneWorks;
}
