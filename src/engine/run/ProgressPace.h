#pragma once

#include "list/PaceEstimate.h"

#include <QByteArrayView>

#include <optional>

// ffmpeg's progress line also tells how far a conversion has come in how long: "time="
// is the media time reached (hours:minutes:seconds with hundredths, or seconds), and
// "speed=" that time over the time ffmpeg has been running ("2.29x", "N/A"), so the
// two give the running time as well.

// The sample of the chunk's first progress line; none when either field is missing or
// unknown: "N/A", the negative time ffmpeg shows before its first frame, a speed of 0.
std::optional<PaceSample> readPaceSample(QByteArrayView chunk);
