#pragma once

#include "catalogue/HardwareInterfaces.h"
#include "catalogue/OptionSets.h"
#include "catalogue/OutputFormats.h"

#include <QStringView>

#include <array>
#include <span>

// A codec that a format offers: its label in the codec list, the text written after
// "-vcodec" or "-acodec" (blanks and further options included, possibly empty) and
// the values that go with it.
//
// A hardware encoder names its interface, and the software encoder of the same codec
// that converts again when the hardware fails before its first progress; an entry of
// that encoder comes earlier in the same format.
struct VideoCodecEntry
{
    QStringView label;
    QStringView argument;
    const VideoOptions *options = nullptr;
    HardwareInterface hardware = HardwareInterface::None;
    QStringView softwareEncoder = {};
};

struct AudioCodecEntry
{
    QStringView label;
    QStringView argument;
    const AudioOptions *options = nullptr;
};

// The codecs of one output format. Entry i is position i + 1 of the codec list,
// position 0 being "Default".
struct FormatProfile
{
    std::span<const VideoCodecEntry> videoEntries;
    std::span<const AudioCodecEntry> audioEntries;
};

// A profile holds at most this many entries of each kind.
inline constexpr std::size_t maxProfileEntries = 24;

// Indexed like outputFormats.
extern const std::array<FormatProfile, outputFormatCount> formatProfiles;
