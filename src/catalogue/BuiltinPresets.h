#pragma once

#include <QStringView>

#include <array>

// The presets that come with the program: today's common targets, first in the preset
// list so that a first-time user finds them there. Each is a row of choices by name: the
// format by its key, the codecs by their labels in the format's own lists (empty for
// "Default"), the values as the option boxes would hold them; a value left empty keeps
// the source's.
struct BuiltinPreset
{
    QStringView name;
    QStringView formatKey;
    QStringView videoCodec;
    QStringView videoBitrate; // kbit/s or a quality level ("CRF 23")
    QStringView audioCodec;
    QStringView audioBitrate; // kbit/s
};

inline constexpr std::size_t builtinPresetCount = 8;

extern const std::array<BuiltinPreset, builtinPresetCount> builtinPresets;

// The preset tavrinmc-cli converts with when it is told neither a format nor a preset.
inline constexpr std::size_t defaultBuiltinPreset = 0;
