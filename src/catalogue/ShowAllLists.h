#pragma once

#include <QStringView>

#include <array>

// The catalogue-wide lists that the option panel offers when "Show all" is ticked.

struct CodecChoice
{
    QStringView label;
    QStringView argument;
};

inline constexpr qsizetype videoCodecLabelCapacity = 20;
inline constexpr qsizetype audioCodecLabelCapacity = 40;
inline constexpr qsizetype showAllArgumentCapacity = 20;

// Position 0 of each is "Default" with an empty argument: nothing is written for it.
// Today's codecs follow the first catalogue's, which keep their positions.
extern const std::array<CodecChoice, 47> allVideoCodecs;
extern const std::array<CodecChoice, 40> allAudioCodecs;

inline constexpr std::array<QStringView, 21> allFrameSizes {
    u"128x96",  u"160x120", u"176x144", u"220x176",  u"240x192",  u"320x240",  u"352x240",
    u"352x288", u"384x288", u"480x480", u"480x576",  u"640x368",  u"640x480",  u"704x480",
    u"704x576", u"720x480", u"720x540", u"720x576",  u"1024x768", u"1280x720", u"1280x1024",
};

inline constexpr std::array<QStringView, 8> allFrameRates {
    u"11.988", u"12.5", u"14.985", u"15", u"23.98", u"25", u"29.97", u"30",
};

inline constexpr std::array<QStringView, 4> allSampleRates {
    u"22050", u"24000", u"44100", u"48000",
};

// Generated lists, in kbit/s.
extern const std::array<QStringView, 19> allAudioBitrates;
extern const std::array<QStringView, 121> videoBitrateList;
