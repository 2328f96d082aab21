/*
 * Converts typed times to whole microseconds and back to text in seconds. readTimeSpan reads the
 * start before the end, because the end is checked against it, and returns at the first refusal
 * with a message quoting the text. A side that is empty or blank counts as not given.
 */
#include "text/TimeSpan.h"

#include <QRegularExpression>

namespace {

constexpr qint64 microsecondsPerSecond = 1000000;
// Ten thousand hours: far beyond any file, well within 64 bits.
constexpr qint64 longestTime = qint64(10000) * 3600 * microsecondsPerSecond;

QString timeRefusal(QStringView which, QStringView text)
{
    return QStringLiteral("The %1 \"%2\" is not a time: write seconds (65.5), minutes and seconds (1:05) or hours, "
                          "minutes and seconds (0:01:05.5).")
        .arg(which, text);
}

} // namespace

std::optional<qint64> readMediaTime(QStringView text)
{
    // Minutes and seconds after a colon stay below 60; a lone number of seconds may be any.
    static const QRegularExpression time(
        QStringLiteral("^(?:(?:([0-9]{1,5}):)?([0-9]{1,9}):)?([0-9]{1,9})(?:\\.([0-9]{1,6}))?$"));
    const QRegularExpressionMatch match = time.match(text.trimmed().toString());
    if (!match.hasMatch())
        return std::nullopt;
    const bool hasHours = match.hasCaptured(1);
    const bool hasMinutes = match.hasCaptured(2);
    const qint64 hours = match.capturedView(1).toLongLong();
    const qint64 minutes = match.capturedView(2).toLongLong();
    const qint64 seconds = match.capturedView(3).toLongLong();
    // Only a part with a larger one before it is limited: "90:00" is ninety minutes, but "1:90:00"
    // is refused.
    if ((hasMinutes && seconds >= 60) || (hasHours && minutes >= 60))
        return std::nullopt;
    // Padding on the right turns the digits into microseconds: ".5" becomes "500000", and a
    // missing fraction becomes zeros.
    const QString fraction = match.captured(4).leftJustified(6, u'0');
    // The digit counts allowed by the expression keep this sum within 64 bits, so it can be
    // compared with longestTime afterwards.
    const qint64 total = ((hours * 60 + minutes) * 60 + seconds) * microsecondsPerSecond + fraction.toLongLong();
    if (total > longestTime)
        return std::nullopt;
    return total;
}

TimeSpanReading readTimeSpan(QStringView start, QStringView end)
{
    const bool hasStart = !start.trimmed().isEmpty();
    const bool hasEnd = !end.trimmed().isEmpty();
    if (!hasStart && !hasEnd)
        return {};
    TimeSpan span;
    if (hasStart) {
        const std::optional<qint64> time = readMediaTime(start);
        if (!time)
            return {std::nullopt, timeRefusal(u"start", start)};
        span.startMicroseconds = *time;
    }
    if (hasEnd) {
        span.endMicroseconds = readMediaTime(end);
        if (!span.endMicroseconds)
            return {std::nullopt, timeRefusal(u"end", end)};
        // An end equal to the start is refused too, so a span is never empty.
        if (*span.endMicroseconds <= span.startMicroseconds)
            return {std::nullopt, QStringLiteral("The end (%1) is not after the start (%2).")
                                      .arg(end.trimmed(), hasStart ? start.trimmed() : QStringView(u"0"))};
    }
    return {span, {}};
}

QString secondsText(qint64 microseconds)
{
    QString text = QString::number(microseconds / microsecondsPerSecond);
    const qint64 fraction = microseconds % microsecondsPerSecond;
    if (fraction != 0) {
        // The leading zeros carry the place value: 1050000 leaves 50000, padded to "050000" and
        // trimmed to "05", giving "1.05" and not "1.5". The trimming stops because the fraction is
        // not zero.
        QString decimals = QString::number(fraction).rightJustified(6, u'0');
        while (decimals.endsWith(u'0'))
            decimals.chop(1);
        text += u'.' + decimals;
    }
    return text;
}
