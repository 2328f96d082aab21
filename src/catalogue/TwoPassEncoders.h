#pragma once

#include <QStringView>

#include <array>
#include <optional>

// The encoders whose rate control can take a first pass's statistics, and how each is
// told which pass it runs and where the statistics go.
enum class PassSwitches {
    // ffmpeg's own "-pass N -passlogfile PREFIX".
    Generic,
    // The encoder's own parameters: "-x265-params pass=N:stats=FILE".
    X265Params,
};

struct TwoPassEncoder
{
    QStringView encoder; // the name ffmpeg knows it by
    PassSwitches switches;
};

inline constexpr std::array<TwoPassEncoder, 5> twoPassEncoders {{
    {u"libx264", PassSwitches::Generic},
    {u"libx265", PassSwitches::X265Params},
    {u"libvpx-vp9", PassSwitches::Generic},
    {u"libvpx", PassSwitches::Generic},
    {u"libaom-av1", PassSwitches::Generic},
}};

constexpr std::optional<PassSwitches> passSwitchesOf(QStringView encoder)
{
    for (const TwoPassEncoder &row : twoPassEncoders) {
        if (row.encoder == encoder)
            return row.switches;
    }
    return std::nullopt;
}
