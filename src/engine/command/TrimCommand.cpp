/*
 * Turns a span in microseconds into ffmpeg options, refusals and the length in whole seconds. The
 * start seeks in the input while the end becomes a length on the output side, so 65.5 s to 120 s
 * gives a start of 65.5 and a length of 54.5.
 */
#include "engine/command/TrimCommand.h"

#include <algorithm>

namespace {

constexpr qint64 microsecondsPerSecond = 1000000;

std::optional<qint64> spanLength(const TimeSpan &span, std::optional<qint64> durationMicroseconds)
{
    // The span's own end wins; an open span needs the file's duration, and without either the
    // length is unknown.
    const std::optional<qint64> end = span.endMicroseconds ? span.endMicroseconds : durationMicroseconds;
    if (!end)
        return std::nullopt;
    return *end - span.startMicroseconds;
}

} // namespace

void addTrim(StructuredCommand &command, const TimeSpan &span)
{
    if (span.startMicroseconds > 0)
        command.inputOptions << QStringLiteral("-ss") << secondsText(span.startMicroseconds);
    // The length as an output option ends the output at that many seconds of it; an end
    // read from the input would count from the keyframe the reading began at.
    if (span.endMicroseconds)
        command.outputOptions << QStringLiteral("-t") << secondsText(*span.endMicroseconds - span.startMicroseconds);
}

QString trimBoundsRefusal(const TimeSpan &span, std::optional<qint64> durationMicroseconds)
{
    if (!durationMicroseconds)
        return {};
    const QString duration = secondsText(*durationMicroseconds);
    // A start equal to the duration is refused, as nothing would follow it, while an end equal to
    // it is accepted.
    if (span.startMicroseconds >= *durationMicroseconds)
        return QStringLiteral("The start (%1 s) is not before the file's end (%2 s).")
            .arg(secondsText(span.startMicroseconds), duration);
    if (span.endMicroseconds && *span.endMicroseconds > *durationMicroseconds)
        return QStringLiteral("The end (%1 s) is past the file's end (%2 s).")
            .arg(secondsText(*span.endMicroseconds), duration);
    return {};
}

quint32 trimmedSeconds(const TimeSpan &span, std::optional<qint64> durationMicroseconds)
{
    const std::optional<qint64> length = spanLength(span, durationMicroseconds);
    if (!length || *length <= 0)
        return 0;
    // Seconds are rounded down, so 2.5 s counts as 2, but 0.4 s becomes 1 because 0 stands for an
    // unknown length.
    return quint32(std::max<qint64>(1, *length / microsecondsPerSecond));
}

QString copiedTrimNote(const TimeSpan &span)
{
    return QStringLiteral("Streams copied as they are start at the keyframe at or before the start (%1 s), so the "
                          "output may begin a little earlier.")
        .arg(secondsText(span.startMicroseconds));
}
