/*
 * Defines the lists of sizes, rates, bitrates and quality levels offered for codecs, and groups
 * them into the option sets that the header declares. The sets hold only spans, so the lists they
 * point to are named constants that live as long as the program, and several sets can share one
 * list. Everything is worked out by the compiler. The checks at the end then compare the sets with
 * the slot counts and text capacity of the header, so a list that is too long or a text that is
 * too wide stops the build.
 */
#include "catalogue/OptionSets.h"

#include "catalogue/FixedText.h"
#include "catalogue/ShowAllLists.h"

#include <array>

namespace {

// Takes the literals by value, so each arrives as a pointer whatever its length, and the array's
// size follows from the number of arguments. Adding an entry to a list therefore needs no count to
// be changed.
template <typename... Texts>
constexpr auto texts(Texts... entries)
{
    return std::array<QStringView, sizeof...(Texts)> {QStringView(entries)...};
}

// One empty line to choose, which is not the same as noEntries below, a list with nothing in it.
constexpr std::array<QStringView, 1> blank {u""};
constexpr std::array<QStringView, 0> noEntries {};

// The preselected rate stands first and the others follow in ascending order, so 25 comes before
// 11.988. Sorting such a list would change the default to 11.988.
constexpr auto standardFrameRates =
    texts(u"25", u"11.988", u"12.5", u"14.985", u"15", u"23.98", u"29.97", u"30");
// Putting the blank in front makes "no size given" the default while keeping every size on offer.
constexpr auto blankThenAllFrameSizes = concatenated(blank, allFrameSizes);
constexpr auto blankThenStandardFrameRates = concatenated(blank, standardFrameRates);

constexpr auto mobileSizes = texts(u"176x144", u"128x96", u"220x176", u"240x192", u"320x240", u"352x288");
constexpr auto mobileH263Sizes = texts(u"176x144", u"128x96", u"352x288");
constexpr auto mobileH263Rates = texts(u"15", u"11.988", u"12.5", u"14.985");
constexpr auto h261Sizes = texts(u"352x288", u"176x144");
constexpr auto h263Sizes = texts(u"352x288", u"128x96", u"176x144", u"704x576", u"1408x1152");
constexpr auto dvSizes = texts(u"720x576", u"720x480");
constexpr auto dvRates = texts(u"25", u"29.97");
// The values of dvSizes behind a blank, so that nothing is preselected; dvRates and dvTargetRates
// differ in the same way.
constexpr auto dvTargetSizes = texts(u"", u"720x576", u"720x480");
constexpr auto dvTargetRates = texts(u"", u"25", u"29.97");
// The two small sizes go in front, which makes 64x48 the default for GIF; the rate list below
// likewise starts with 10 instead of 25.
constexpr auto gifSizes = concatenated(texts(u"64x48", u"32x24"), allFrameSizes);
constexpr auto gifRates = concatenated(texts(u"10"), standardFrameRates);

constexpr auto mobileAacRates = texts(u"22050", u"11025", u"12000", u"16000", u"24000", u"32000", u"44100", u"48000");
constexpr auto mobileAacBitrates = texts(u"56", u"24", u"32", u"48", u"64", u"96", u"112", u"128");
constexpr auto amrNbRates = texts(u"8000");
// AMR works only at fixed bitrates, these eight for the narrow band and the nine below for the
// wide band. Some have fractions, which is one reason the lists hold text and not integers.
constexpr auto amrNbBitrates = texts(u"12.2", u"4.75", u"5.15", u"5.9", u"6.7", u"7.4", u"7.95", u"10.2");
constexpr auto amrWbRates = texts(u"16000");
constexpr auto amrWbBitrates =
    texts(u"23.85", u"6.6", u"8.85", u"12.65", u"14.25", u"15.85", u"18.25", u"19.85", u"23.05");
constexpr auto ac3Rates = texts(u"48000", u"44100", u"32000");
constexpr auto ac3Bitrates = texts(u"192", u"32", u"40", u"48", u"56", u"64", u"80", u"96", u"112", u"128",
                                   u"160", u"224", u"256", u"320", u"384", u"448", u"512", u"576", u"640");
constexpr auto aacRates = texts(u"44100", u"11025", u"12000", u"16000", u"22050", u"24000", u"32000", u"48000");
constexpr auto aacBitrates =
    texts(u"192", u"24", u"32", u"48", u"56", u"64", u"96", u"112", u"128", u"160", u"224", u"256");
// Starts with a blank, unlike the AAC and AC3 lists above, so no sampling rate is set unless one
// is chosen.
constexpr auto pcmRates = texts(u"", u"48000", u"44100", u"32000", u"22050", u"16000", u"11025", u"8000",
                                u"4000", u"3000", u"2000", u"1000");
constexpr auto wmaRates = texts(u"44100", u"22050", u"16000", u"11025", u"8000");
constexpr auto wmaBitrates = texts(u"128", u"32", u"48", u"56", u"64", u"96", u"112", u"144", u"160", u"192");
constexpr auto mpegRates = texts(u"44100", u"48000", u"32000", u"22050", u"11025", u"8000");
constexpr auto mpegBitrates = texts(u"128", u"32", u"40", u"48", u"56", u"64", u"80", u"96", u"112", u"160",
                                    u"192", u"224", u"256", u"320", u"384", u"448");
constexpr auto vorbisRates = texts(u"44100", u"48000", u"24000", u"22050");
// Vorbis and the Flash MP3 entries offer the same bitrates.
constexpr auto highBitrates = texts(u"192", u"32", u"40", u"48", u"56", u"64", u"80", u"96", u"112", u"128",
                                    u"160", u"224", u"256", u"320", u"384", u"448");
constexpr auto flacRates = texts(u"44100", u"8000", u"16000", u"22050", u"24000", u"32000", u"48000", u"96000");
constexpr auto flashRates = texts(u"44100", u"22050", u"11025");
constexpr auto mmfRates = texts(u"22050", u"44100", u"11025", u"8000", u"4000");

// Today's sets: an empty first entry, preselected, keeps the source's value.
constexpr auto todaysFrameSizes =
    texts(u"", u"640x360", u"854x480", u"1280x720", u"1920x1080", u"2560x1440", u"3840x2160");
constexpr auto todaysFrameRates = texts(u"", u"23.976", u"24", u"25", u"29.97", u"30", u"50", u"59.94", u"60");
// Quality levels around each encoder's recommended one, from the best to the smallest.
constexpr auto h264Levels = texts(u"CRF 18", u"CRF 20", u"CRF 23", u"CRF 26", u"CRF 28");
constexpr auto hevcLevels = texts(u"CRF 22", u"CRF 25", u"CRF 28", u"CRF 31");
constexpr auto av1Levels = texts(u"CRF 25", u"CRF 30", u"CRF 35", u"CRF 40", u"CRF 45");
constexpr auto vp9Levels = texts(u"CRF 24", u"CRF 28", u"CRF 31", u"CRF 34", u"CRF 37");
// Shared by the VAAPI quantiser, Quick Sync and NVENC sets, so a new level has to lie inside all
// three of their ranges, which means 1 to 51.
constexpr auto hardwareLevels = texts(u"CRF 20", u"CRF 23", u"CRF 25", u"CRF 28", u"CRF 31");
// These keep the "CRF" prefix although their numbers run on the larger quality index scale; the
// prefix marks the text as a level, and the set's qualitySwitch says where the number goes.
constexpr auto qualityIndexLevels = texts(u"CRF 80", u"CRF 100", u"CRF 120", u"CRF 140", u"CRF 160");

constexpr auto todaysSampleRates = texts(u"", u"48000", u"44100", u"32000", u"24000", u"22050", u"16000");
// The only rates the Opus encoder takes; any other is resampled to 48000.
constexpr auto opusRates = texts(u"", u"48000", u"24000", u"16000", u"12000", u"8000");
constexpr auto ac3TodaysRates = texts(u"", u"48000", u"44100", u"32000");
constexpr auto losslessRates = texts(u"", u"44100", u"48000", u"88200", u"96000", u"192000");
// AAC and Vorbis offer the same bitrates.
constexpr auto todaysBitrates160 = texts(u"160", u"64", u"96", u"128", u"192", u"256", u"320");
constexpr auto opusBitrates = texts(u"128", u"32", u"48", u"64", u"96", u"160", u"192", u"256");
constexpr auto mp3TodaysBitrates = texts(u"192", u"96", u"128", u"160", u"224", u"256", u"320");
constexpr auto ac3TodaysBitrates = texts(u"384", u"192", u"224", u"256", u"320", u"448", u"640");

// Positions in channelChoices, not numbers of channels. If that list is reordered, these three
// must move with it.
constexpr int defaultChannelsPosition = 0;
constexpr int monoPosition = 2;
constexpr int stereoPosition = 3;

} // namespace

// A constexpr variable would normally be private to this source file. The extern declarations in
// the header, seen first, are what make these sets visible to the rest of the program, so a new
// set needs one there too.
constexpr VideoOptions copyVideo {blank, blank, u""};
constexpr VideoOptions mobileVideo {mobileSizes, standardFrameRates, u"144"};
constexpr VideoOptions mobileH263Video {mobileH263Sizes, mobileH263Rates, u"144"};
// This set, fullVideo and fullVideo1400 differ only in the preselected bitrate. In all three the
// size starts blank, but the rate starts at 25.
constexpr VideoOptions fullVideo800 {blankThenAllFrameSizes, standardFrameRates, u"800"};
constexpr VideoOptions fullVideo {blankThenAllFrameSizes, standardFrameRates, u""};
constexpr VideoOptions fullVideo1400 {blankThenAllFrameSizes, standardFrameRates, u"1400"};
constexpr VideoOptions h261Video {h261Sizes, standardFrameRates, u""};
constexpr VideoOptions h263Video {h263Sizes, standardFrameRates, u""};
constexpr VideoOptions dvVideo {dvSizes, dvRates, u"800"};
constexpr VideoOptions dvTargetVideo {dvTargetSizes, dvTargetRates, u""};
// Differs from fullVideo in the rate list, whose blank first entry leaves the rate unset too.
constexpr VideoOptions discTargetVideo {blankThenAllFrameSizes, blankThenStandardFrameRates, u""};
constexpr VideoOptions gifVideo {gifSizes, gifRates, u""};
// The ranges are the encoders' own: x264 and x265 take 0 to 51, SVT-AV1 and VP9 0 to 63.
constexpr VideoOptions h264Video {todaysFrameSizes, todaysFrameRates, u"CRF 23", h264Levels, {0, 51}};
// Without a sixth value the set uses the header's default switch, so "CRF 28" goes out as -crf
// with 28.
constexpr VideoOptions hevcVideo {todaysFrameSizes, todaysFrameRates, u"CRF 28", hevcLevels, {0, 51}};
constexpr VideoOptions av1Video {todaysFrameSizes, todaysFrameRates, u"CRF 35", av1Levels, {0, 63}};
constexpr VideoOptions vp9Video {todaysFrameSizes, todaysFrameRates, u"CRF 31", vp9Levels, {0, 63}};
// Here the number of "CRF 25" goes to -qp, because the last value replaces the default -crf.
constexpr VideoOptions vaapiVideo {todaysFrameSizes, todaysFrameRates, u"CRF 25", hardwareLevels, {0, 52}, u"-qp"};
// The range starts at 1, so a level of 0 is refused by holds() for this set although 1 and 255 are
// accepted.
constexpr VideoOptions vaapiIndexVideo {todaysFrameSizes, todaysFrameRates, u"CRF 120", qualityIndexLevels, {1, 255},
                                        u"-global_quality"};
constexpr VideoOptions quickSyncVideo {todaysFrameSizes, todaysFrameRates, u"CRF 25", hardwareLevels, {1, 51},
                                       u"-global_quality"};
constexpr VideoOptions nvencVideo {todaysFrameSizes, todaysFrameRates, u"CRF 28", hardwareLevels, {0, 51}, u"-cq"};

// Position 0 and two blank lists: copying a stream presets no sampling rate and no bitrate.
constexpr AudioOptions copyAudio {defaultChannelsPosition, blank, blank};
constexpr AudioOptions mobileAacAudio {stereoPosition, mobileAacRates, mobileAacBitrates};
constexpr AudioOptions amrNbAudio {monoPosition, amrNbRates, amrNbBitrates};
constexpr AudioOptions amrWbAudio {monoPosition, amrWbRates, amrWbBitrates};
constexpr AudioOptions ac3Audio {stereoPosition, ac3Rates, ac3Bitrates};
constexpr AudioOptions aacAudio {stereoPosition, aacRates, aacBitrates};
// PCM has no bitrate to choose, so its list is empty; flacAudio below offers a single blank line
// instead.
constexpr AudioOptions pcmAudio {defaultChannelsPosition, pcmRates, noEntries};
constexpr AudioOptions wmaAudio {stereoPosition, wmaRates, wmaBitrates};
constexpr AudioOptions mpegAudio {stereoPosition, mpegRates, mpegBitrates};
constexpr AudioOptions vorbisAudio {stereoPosition, vorbisRates, highBitrates};
constexpr AudioOptions flacAudio {stereoPosition, flacRates, blank};
constexpr AudioOptions flashMp3Audio {stereoPosition, flashRates, highBitrates};
constexpr AudioOptions flashPcmAudio {stereoPosition, flashRates, noEntries};
constexpr AudioOptions mmfAudio {monoPosition, mmfRates, noEntries};
constexpr AudioOptions aacAudio160 {defaultChannelsPosition, todaysSampleRates, todaysBitrates160};
constexpr AudioOptions opusAudio128 {defaultChannelsPosition, opusRates, opusBitrates};
constexpr AudioOptions vorbisAudio160 {defaultChannelsPosition, todaysSampleRates, todaysBitrates160};
constexpr AudioOptions mp3Audio192 {defaultChannelsPosition, todaysSampleRates, mp3TodaysBitrates};
constexpr AudioOptions ac3Audio384 {defaultChannelsPosition, ac3TodaysRates, ac3TodaysBitrates};
constexpr AudioOptions losslessAudio {defaultChannelsPosition, losslessRates, blank};

namespace {

// Checks one list against the number of slots it is to fill. An empty list passes.
constexpr bool fits(std::span<const QStringView> list, std::size_t slotCount)
{
    // The last slot must stay empty, so equality already fails: with 25 frame size slots, at most
    // 24 entries fit.
    if (list.size() >= slotCount)
        return false;
    for (QStringView text : list) {
        // Strict in the same way: with a capacity of 20, a text may have 19 characters at most.
        if (text.size() >= optionValueCapacity)
            return false;
    }
    return true;
}

// Compares exactly, so a level in these lists has to be written with capital "CRF", even though
// the header lets the bitrate box take any case.
constexpr bool beginsWithQualityLevelPrefix(QStringView text)
{
    // Must come before the loop, which reads as many characters of the text as the prefix has.
    if (text.size() < qualityLevelPrefix.size())
        return false;
    for (qsizetype i = 0; i < qualityLevelPrefix.size(); ++i) {
        if (text.utf16()[i] != qualityLevelPrefix.utf16()[i])
            return false;
    }
    return true;
}

// A quality level sits in the bitrate box, whose list holds the levels above the bitrates.
constexpr bool fitsAsQualityLevels(std::span<const QStringView> levels)
{
    // An empty list passes, as it must for the sets that work by bitrate alone.
    for (QStringView level : levels) {
        if (level.size() >= optionValueCapacity || !beginsWithQualityLevelPrefix(level))
            return false;
    }
    return true;
}

// A set offers levels exactly when its encoder has a range to take them from.
constexpr bool offersLevelsWithItsRange(const VideoOptions &set)
{
    // The default range of 0 to 0 counts as none, although holds() would accept 0 in it.
    const bool hasRange = set.qualityRange.highest > set.qualityRange.lowest;
    // Passes when exactly one of "no levels" and "has a range" is true. For h264Video, with levels
    // and 0 to 51, that is false != true; for copyVideo, with neither, true != false. Levels
    // without a range, or a range without levels, fail.
    return set.qualityLevels.empty() != hasRange;
}

// The level list is tested for its texts and its range, not for a number of slots.
constexpr bool fits(const VideoOptions &set)
{
    return fits(set.frameSizes, frameSizeSlots) && fits(set.frameRates, frameRateSlots)
        && fitsAsQualityLevels(set.qualityLevels) && offersLevelsWithItsRange(set);
}

constexpr bool fits(const AudioOptions &set)
{
    return fits(set.sampleRates, sampleRateSlots) && fits(set.bitrates, audioBitrateSlots);
}

// The sets are listed by hand, so a new video set is checked only once it is added here.
static_assert(fits(copyVideo) && fits(mobileVideo) && fits(mobileH263Video) && fits(fullVideo800)
              && fits(fullVideo) && fits(fullVideo1400) && fits(h261Video) && fits(h263Video)
              && fits(dvVideo) && fits(dvTargetVideo) && fits(discTargetVideo) && fits(gifVideo)
              && fits(h264Video) && fits(hevcVideo) && fits(av1Video) && fits(vp9Video) && fits(vaapiVideo)
              && fits(vaapiIndexVideo) && fits(quickSyncVideo) && fits(nvencVideo));
// The same holds for audio sets. Only their sampling rates and bitrates are examined, so the
// channel position has to be right by itself.
static_assert(fits(copyAudio) && fits(mobileAacAudio) && fits(amrNbAudio) && fits(amrWbAudio)
              && fits(ac3Audio) && fits(aacAudio) && fits(pcmAudio) && fits(wmaAudio) && fits(mpegAudio)
              && fits(vorbisAudio) && fits(flacAudio) && fits(flashMp3Audio) && fits(flashPcmAudio)
              && fits(mmfAudio) && fits(aacAudio160) && fits(opusAudio128) && fits(vorbisAudio160)
              && fits(mp3Audio192) && fits(ac3Audio384) && fits(losslessAudio));

} // namespace
