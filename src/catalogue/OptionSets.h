#pragma once

#include <QStringView>

#include <span>

// The values offered and preselected for a codec of a format. One set serves many
// codec entries; the first entry of each list is the one preselected. An empty
// text is a real entry (a blank line) that leaves its option off the command line.

// An encoder that works to a constant quality takes, in the bitrate box, a quality level
// ("CRF 23", lower is better) instead of a bitrate; its set offers its levels at the top
// of the bitrate list, and may preselect one.
// The quality levels an encoder takes, both ends included.
struct QualityRange
{
    int lowest = 0;
    int highest = 0;

    constexpr bool holds(double level) const { return level >= lowest && level <= highest; }
};

struct VideoOptions
{
    std::span<const QStringView> frameSizes;
    std::span<const QStringView> frameRates;
    QStringView defaultBitrate;
    std::span<const QStringView> qualityLevels = {};
    // What the encoder takes as a level; empty (0 to 0) when it takes none.
    QualityRange qualityRange = {};
    // The switch that a quality level's number goes to: each encoder has its own.
    QStringView qualitySwitch = u"-crf";
};

// What a quality level in the bitrate box begins with (in any case), before its number.
inline constexpr QStringView qualityLevelPrefix = u"CRF";

struct AudioOptions
{
    int defaultChannels = 0; // a position in channelChoices
    std::span<const QStringView> sampleRates;
    std::span<const QStringView> bitrates;
};

// Slot counts of the lists, a final empty slot included.
inline constexpr std::size_t frameSizeSlots = 25;
inline constexpr std::size_t frameRateSlots = 20;
inline constexpr std::size_t sampleRateSlots = 20;
inline constexpr std::size_t audioBitrateSlots = 40;
inline constexpr qsizetype optionValueCapacity = 20;

extern const VideoOptions copyVideo;
extern const VideoOptions mobileVideo;
extern const VideoOptions mobileH263Video;
extern const VideoOptions fullVideo800;
extern const VideoOptions fullVideo;
extern const VideoOptions fullVideo1400;
extern const VideoOptions h261Video;
extern const VideoOptions h263Video;
extern const VideoOptions dvVideo;
extern const VideoOptions dvTargetVideo;
extern const VideoOptions discTargetVideo;
extern const VideoOptions gifVideo;
// Today's encoders: the source's size and rate unless chosen, constant quality at the
// encoder's recommended level unless a level or a bitrate is chosen.
extern const VideoOptions h264Video;
extern const VideoOptions hevcVideo;
extern const VideoOptions av1Video;
extern const VideoOptions vp9Video;
// Hardware encoders, at a constant quality by default like today's software encoders:
// VAAPI's H.264 and HEVC take a quantiser, its VP9 and AV1 a quality index of 0 to 255.
extern const VideoOptions vaapiVideo;
extern const VideoOptions vaapiIndexVideo;
extern const VideoOptions quickSyncVideo;
extern const VideoOptions nvencVideo;

extern const AudioOptions copyAudio;
extern const AudioOptions mobileAacAudio;
extern const AudioOptions amrNbAudio;
extern const AudioOptions amrWbAudio;
extern const AudioOptions ac3Audio;
extern const AudioOptions aacAudio;
extern const AudioOptions pcmAudio;
extern const AudioOptions wmaAudio;
extern const AudioOptions mpegAudio;
extern const AudioOptions vorbisAudio;
extern const AudioOptions flacAudio;
extern const AudioOptions flashMp3Audio;
extern const AudioOptions flashPcmAudio;
extern const AudioOptions mmfAudio;
// Today's encoders: the source's channels and sampling rate unless chosen.
extern const AudioOptions aacAudio160;
extern const AudioOptions opusAudio128;
extern const AudioOptions vorbisAudio160;
extern const AudioOptions mp3Audio192;
extern const AudioOptions ac3Audio384;
extern const AudioOptions losslessAudio;
