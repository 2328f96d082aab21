#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The choices a job may make beside the option panel's format, codecs and values. The
// window keeps them with the panel's choices (in a file beside tmc.cfg, whose bytes stay
// as they are); a row's own job, a preset and the saved queue keep them with the job.

// EBU R128: the integrated loudness the outputs are brought to, and the ceiling of
// their true peak.
struct LoudnessTarget
{
    double integratedLufs = -16.0;
    double truePeakDbtp = -1.0;

    bool operator==(const LoudnessTarget &) const = default;
};

// What ffmpeg's loudnorm takes.
inline constexpr double quietestLoudnessTarget = -70.0;
inline constexpr double loudestLoudnessTarget = -5.0;
inline constexpr double lowestTruePeakCeiling = -9.0;
inline constexpr double highestTruePeakCeiling = 0.0;

struct JobOptions
{
    // The output's path below the output folder, from the source's tags and path
    // ("{artist}/{album}/{track:02} {title}"); empty names the output after its source.
    QString namePattern;
    std::optional<LoudnessTarget> loudness;
    // The largest output wanted, in bytes; none leaves the size to the codecs' values.
    std::optional<qint64> targetSizeBytes;
    // Where in the source the output starts and ends, as typed ("1:05", "65.5",
    // "0:01:05.5"); empty for the source's own start or end.
    QString trimStart;
    QString trimEnd;
    // "auto" for the black borders found in the file, "T:B:L:R" for margins in pixels;
    // empty for no crop.
    QString crop;
    // What a newer program wrote here, kept as it was.
    QJsonObject unknownFields;

    bool operator==(const JobOptions &) const = default;
};

// Text capacities, terminator included.
inline constexpr qsizetype namePatternCapacity = 1024;
inline constexpr qsizetype trimTimeCapacity = 32;
inline constexpr qsizetype cropTextCapacity = 64;
