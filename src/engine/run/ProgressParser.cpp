/*
 * Turns ffmpeg's progress text into numbers by cutting fields out between markers. extractField
 * does the cutting for both parsers here: parseProgressChunk reads the first fields of a chunk,
 * lastWrittenKilobytes the last size of a longer text. No state is kept, so a line split over two
 * chunks is not joined here.
 */
#include "engine/run/ProgressParser.h"

#include "engine/run/ProgressPace.h"
#include "text/DecimalText.h"
#include "text/OutputText.h"

namespace {

// Seconds from a time value that was cut at its first full stop.
qint64 timeValueSeconds(QStringView value)
{
    return value.contains(u':') ? readClockSeconds(value) : readDecimalInteger(value);
}

int percentOf(qint64 seconds, quint32 durationSeconds)
{
    // An unknown duration shows as 0 percent instead of dividing by zero. The result is not
    // capped: 66 seconds of a probed 60 give 110.
    if (durationSeconds == 0)
        return 0;
    return truncateToInteger(double(seconds) / double(durationSeconds) * 100.0);
}

} // namespace

std::optional<QString> extractField(QByteArrayView text, QByteArrayView startMarker,
                                    std::initializer_list<QByteArrayView> endMarkers)
{
    const qsizetype start = text.indexOf(startMarker);
    if (start < 0)
        return std::nullopt;
    const qsizetype valueStart = start + startMarker.size();
    qsizetype valueEnd = -1;
    for (QByteArrayView endMarker : endMarkers) {
        const qsizetype end = text.indexOf(endMarker, valueStart);
        // The nearest end marker wins, whatever its place in the list, so a "KiB" further on
        // cannot stretch a value that "kB" already ends.
        if (end >= 0 && (valueEnd < 0 || end < valueEnd))
            valueEnd = end;
    }
    if (valueEnd < 0 || valueEnd - valueStart > fieldValueLimit)
        return std::nullopt;
    return decodeOutputText(text.sliced(valueStart, valueEnd - valueStart));
}

std::optional<qint64> lastWrittenKilobytes(QByteArrayView text)
{
    const qsizetype last = text.lastIndexOf("size=");
    if (last < 0)
        return std::nullopt;
    // The slice starts at the last marker, because extractField takes the first one it meets.
    const std::optional<QString> size = extractField(text.sliced(last), "size=", {"kB", "KiB"});
    if (!size)
        return std::nullopt;
    return readDecimalInteger(*size);
}

std::optional<ConversionProgress> parseProgressChunk(QByteArrayView chunk, quint32 durationSeconds)
{
    // A pass that writes no file (a measurement, a first pass) has no size to tell.
    const std::optional<QString> size = chunk.contains("size=N/A") ? QStringLiteral("0")
                                                                    : extractField(chunk, "size=", {"kB", "KiB"});
    if (!size)
        return std::nullopt;
    const std::optional<QString> time = extractField(chunk, "time=", {"."});
    if (!time)
        return std::nullopt;
    // The pace may be none here; size and percentage are still reported.
    return ConversionProgress {readDecimalInteger(*size), percentOf(timeValueSeconds(*time), durationSeconds),
                               readPaceSample(chunk), durationSeconds};
}
