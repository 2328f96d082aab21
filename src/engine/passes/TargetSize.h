#pragma once

#include <QString>
#include <QtGlobal>

// A target size asks for the video bitrate that, with the audio, fills the size over the
// duration, less what the container adds.

// Below this a picture is not worth having: the target cannot be met.
inline constexpr qint64 lowestTargetVideoBitrate = 32'000;

// The video bitrate in bit/s, or why the target cannot be met.
struct TargetBitrate
{
    qint64 videoBitsPerSecond = 0;
    QString refusal;
};

TargetBitrate videoBitrateForTarget(qint64 targetBytes, double durationSeconds, qint64 audioBitsPerSecond);

// The bitrate of a second try when the first output came out at writtenBytes, over the
// target: lowered by the measured excess, and a little more.
qint64 loweredVideoBitrate(qint64 videoBitsPerSecond, qint64 targetBytes, qint64 writtenBytes);

// "8 MB", "750 kB": a size in the units the target is typed in.
QString targetSizeText(qint64 bytes);
