#include "catalogue/BuiltinPresets.h"

// Quality levels at the encoders' recommended ones; bitrates where the codec has no level.
constexpr std::array<BuiltinPreset, builtinPresetCount> builtinPresets {{
    {u"Web Video (MP4 H.264)", u"mp4-h264", u"H.264", u"CRF 23", u"AAC", u"160"},
    {u"HEVC in MKV", u"mkv", u"H.265/HEVC", u"CRF 28", u"AAC", u"160"},
    {u"AV1 in MP4", u"mp4-av1", u"AV1", u"CRF 35", u"AAC", u"160"},
    // The format's argument copies every stream; there is no codec to choose.
    {u"Remux to MKV", u"mkv-copy", {}, {}, {}, {}},
    {u"Music (Opus)", u"opus", {}, {}, u"Opus", u"128"},
    {u"Music (MP3 V0)", u"mp3", {}, {}, u"MP3 VBR V0", {}},
    {u"Lossless (FLAC)", u"flac", {}, {}, u"FLAC", {}},
    {u"Extract Audio", u"mka-copy", {}, {}, {}, {}},
}};
