#pragma once

#include <QStringView>

#include <array>

// The submenu that every file manager shows.
inline constexpr QStringView menuTitle = u"Convert with Tavrin Media Converter";

// The output formats the submenu offers, in menu order, as indexes of outputFormats:
// the formats people convert to most, video first, then audio. An entry shows the
// format's formatListText and hands its formatArgument to the program, whose lookup
// finds the same format again.
inline constexpr std::array<int, 17> menuFormatIndexes {
    19, // MP4
    51, // MKV (Matroska Video)
    52, // WebM
    8,  // AVI
    16, // MOV
    1,  // 3GP
    13, // FLV
    14, // GIF
    18, // MP3 (MPEG Audio Layer 3)
    55, // M4A (MPEG-4 Audio)
    56, // Opus
    3,  // AAC (ADTS)
    24, // OGG Audio
    12, // FLAC
    34, // WAV
    // Without converting anything: a new container, or the sound alone.
    58, // MKV, no re-encoding
    59, // Audio only, no re-encoding
};
