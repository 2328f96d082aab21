/*
 * Makes a Configuration usable whatever it was filled with. bringWithinBounds settles the format
 * first, then the codec positions within that format, and only then the option texts. Texts that
 * fail the typeable tests fall back on preselectedValues, which looks up the option sets by those
 * same positions and so needs them settled. setFrameSize writes width and height as a pair,
 * because the panel shows them as one entry.
 */
#include "settings/Configuration.h"

#include "catalogue/ChannelChoices.h"
#include "catalogue/CodecLookup.h"
#include "catalogue/OptionSets.h"
#include "catalogue/OutputFormats.h"

#include <algorithm>

void setDefaultConfiguration(Configuration &configuration)
{
    configuration = Configuration {};
}

// The reference points into the configuration, so callers can assign through it; it must not
// outlive that object. Any kind other than Video selects the audio position.
qint32 &codecIndexOf(Configuration &configuration, StreamKind kind)
{
    return kind == StreamKind::Video ? configuration.videoCodecIndex : configuration.audioCodecIndex;
}

bool isShowAllOn(const Configuration &configuration)
{
    return configuration.showAll == 1;
}

namespace {

QString firstOf(std::span<const QStringView> values)
{
    return values.empty() ? QString() : values.front().toString();
}

// Option texts that no box could hold take what the panel preselects for the codecs.
void replaceUntypeableTexts(Configuration &c)
{
    // Taken once, before the first replacement; the lookup depends on showAll, the format and the
    // codec positions, none of which change below.
    const PreselectedValues preselected = preselectedValues(c);
    // One bad half replaces both, so that a width from the file is not paired with a preselected
    // height. An empty preselection clears both.
    if (!isTypeableOptionText(c.frameWidth) || !isTypeableOptionText(c.frameHeight))
        setFrameSize(c, preselected.frameSize);
    if (!isTypeableOptionText(c.frameRate))
        c.frameRate = preselected.frameRate;
    if (!isTypeableVideoBitrateText(c.videoBitrate))
        c.videoBitrate = preselected.videoBitrate;
    if (!isTypeableOptionText(c.sampleRate))
        c.sampleRate = preselected.sampleRate;
    if (!isTypeableOptionText(c.audioBitrate))
        c.audioBitrate = preselected.audioBitrate;
}

} // namespace

PreselectedValues preselectedValues(const Configuration &c)
{
    const bool showAll = isShowAllOn(c);
    // A null pointer stands for "no option set" and leaves the texts empty and channelsIndex at 0.
    const VideoOptions *video = showAll ? nullptr : videoOptionsAt(c.formatIndex, c.videoCodecIndex);
    const AudioOptions *audio = showAll ? nullptr : audioOptionsAt(c.formatIndex, c.audioCodecIndex);
    PreselectedValues preselected;
    if (video) {
        preselected.frameSize = firstOf(video->frameSizes);
        preselected.frameRate = firstOf(video->frameRates);
        // The video bitrate and the channels come from a default of their own in the option set,
        // not from the first entry of a list.
        preselected.videoBitrate = video->defaultBitrate.toString();
    }
    if (audio) {
        preselected.sampleRate = firstOf(audio->sampleRates);
        preselected.audioBitrate = firstOf(audio->bitrates);
        preselected.channelsIndex = audio->defaultChannels;
    }
    return preselected;
}

bool isTypeableOptionText(QStringView text)
{
    // An empty text passes, so a field left empty is kept and not replaced by a preselected value.
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isSpace() || !c.isPrint(); });
}

bool isTypeableVideoBitrateText(QStringView text)
{
    // Only the spaces right after the prefix are skipped: "CRF 23" passes, "CRF 2 3" does not, and
    // a tab in place of the space fails too.
    if (text.startsWith(qualityLevelPrefix, Qt::CaseInsensitive)) {
        text = text.sliced(qualityLevelPrefix.size());
        while (text.startsWith(u' '))
            text = text.sliced(1);
    }
    return isTypeableOptionText(text);
}

void setFrameSize(Configuration &configuration, QStringView entry)
{
    // Splits at the first lower-case "x": in "640x480" it is at 3, which gives "640" and, from 4
    // on, "480".
    const qsizetype x = entry.indexOf(u'x');
    configuration.frameWidth = x < 0 ? QString() : entry.left(x).toString();
    configuration.frameHeight = x < 0 ? QString() : entry.sliced(x + 1).toString();
}

void bringWithinBounds(Configuration &configuration)
{
    if (!isValidFormatIndex(configuration.formatIndex))
        configuration.formatIndex = Configuration {}.formatIndex;

    const bool showAll = isShowAllOn(configuration);
    configuration.videoCodecIndex = nearestCodecPosition(StreamKind::Video, configuration.formatIndex,
                                                         showAll, configuration.videoCodecIndex);
    configuration.audioCodecIndex = nearestCodecPosition(StreamKind::Audio, configuration.formatIndex,
                                                         showAll, configuration.audioCodecIndex);
    // channelChoices must not be empty, because clamp needs an upper bound no lower than 0.
    configuration.channelsIndex =
        std::clamp(configuration.channelsIndex, 0, int(channelChoices.size()) - 1);
    configuration.processLimit = std::clamp(configuration.processLimit, smallestProcessLimit, largestProcessLimit);
    replaceUntypeableTexts(configuration);

    // The size box shows width, "x" and height within one option field.
    const bool sizeShown = !configuration.frameWidth.isEmpty() && !configuration.frameHeight.isEmpty();
    // Checked after the texts are repaired, since a repair may change the size. The 1 is for the
    // "x", and the capacity counts the terminator: 9 + 1 + 9 = 19 units fit, 10 + 1 + 9 = 20 do
    // not.
    if (sizeShown
        && configuration.frameWidth.size() + 1 + configuration.frameHeight.size() >= optionFieldCapacity) {
        configuration.frameWidth.clear();
        configuration.frameHeight.clear();
    }
}
