#pragma once

#include "engine/command/StructuredCommand.h"
#include "settings/JobOptions.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

// Loudness normalisation in two passes of ffmpeg's loudnorm: the first measures the
// source, the second applies the measured values, linearly when it can (one gain for the
// whole file, which keeps its dynamics).

// What the first pass measured, as loudnorm printed the values. A silent source has no
// loudness to bring anywhere.
struct LoudnessMeasurement
{
    bool silent = false;
    QString integrated;
    QString truePeak;
    QString range;
    QString threshold;
    QString offset;

    bool operator==(const LoudnessMeasurement &) const = default;
};

// The command that measures the conversion's input as it reads it (its trim, in its input
// and output options, included): the first audio stream only, decoded and thrown away.
StructuredCommand loudnessMeasuringCommand(const StructuredCommand &conversion, const LoudnessTarget &target);

// The values of the JSON block loudnorm prints at the end of the first pass; none when
// ffmpeg's text holds no such block with numbers in every field (an integrated loudness
// of "-inf" is a silent source).
std::optional<LoudnessMeasurement> readLoudnessMeasurement(QByteArrayView converterOutput);

// The second pass's filter. The loudness range asked for is at least the one measured,
// since loudnorm otherwise gives up the single gain for dynamic processing.
QString loudnormFilter(const LoudnessTarget &target, const LoudnessMeasurement &measured);

// Whether the second pass says it fell back to dynamic processing.
bool normalisedDynamically(QByteArrayView converterOutput);

// Adds the second pass to the conversion: the filter, and the source's sample rate when
// the job sets none (loudnorm would resample to 192 kHz otherwise).
void addLoudnessNormalisation(StructuredCommand &conversion, const QString &filter, int sourceSampleRate);
