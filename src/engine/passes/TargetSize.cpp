#include "engine/passes/TargetSize.h"

#include <cmath>

namespace {

// What containers add around the streams: headers, indexes, packet framing. A few
// per cent and some kilobytes keep the output under the target.
constexpr double overheadShare = 0.02;
constexpr qint64 overheadBytes = 16 * 1000;
// The second try aims this much lower than the excess alone would say.
constexpr double retryMargin = 0.97;

} // namespace

TargetBitrate videoBitrateForTarget(qint64 targetBytes, double durationSeconds, qint64 audioBitsPerSecond)
{
    if (!(durationSeconds > 0))
        return {0, QStringLiteral("A target size needs the length of the source, which its file does not tell.")};
    const double usableBits = (double(targetBytes) * (1.0 - overheadShare) - double(overheadBytes)) * 8.0;
    const double audioBits = double(audioBitsPerSecond) * durationSeconds;
    if (audioBits >= usableBits) {
        return {0, QStringLiteral("The target of %1 cannot be met: the audio alone takes %2.")
                       .arg(targetSizeText(targetBytes), targetSizeText(qint64(audioBits / 8.0)))};
    }
    const qint64 videoBits = qint64(std::floor((usableBits - audioBits) / durationSeconds));
    if (videoBits < lowestTargetVideoBitrate) {
        return {0, QStringLiteral("The target of %1 cannot be met: the video would get %2 kbit/s, and it needs "
                                  "at least %3 kbit/s.")
                       .arg(targetSizeText(targetBytes))
                       .arg(videoBits / 1000)
                       .arg(lowestTargetVideoBitrate / 1000)};
    }
    return {videoBits, {}};
}

qint64 loweredVideoBitrate(qint64 videoBitsPerSecond, qint64 targetBytes, qint64 writtenBytes)
{
    if (writtenBytes <= 0)
        return videoBitsPerSecond;
    return qint64(double(videoBitsPerSecond) * double(targetBytes) / double(writtenBytes) * retryMargin);
}

QString targetSizeText(qint64 bytes)
{
    if (bytes >= 1000 * 1000)
        return QStringLiteral("%1 MB").arg(double(bytes) / 1e6, 0, 'g', 4);
    return QStringLiteral("%1 kB").arg(double(bytes) / 1e3, 0, 'g', 4);
}
