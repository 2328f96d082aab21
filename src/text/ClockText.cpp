/*
 * Formats a count of seconds as a clock text, padding every part but the leading one to two
 * digits.
 */
#include "text/ClockText.h"

namespace {

QString twoDigits(qint64 number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

} // namespace

QString clockText(qint64 seconds)
{
    seconds = qMax<qint64>(0, seconds);
    const qint64 hours = seconds / 3600;
    // The second remainder drops whole hours: 7384 seconds are 123 minutes, which leaves 3, giving
    // "2:03:04".
    const qint64 minutes = seconds / 60 % 60;
    const QString secondsPart = u':' + twoDigits(seconds % 60);
    if (hours == 0)
        return QString::number(minutes) + secondsPart;
    return QString::number(hours) + u':' + twoDigits(minutes) + secondsPart;
}

QString remainingTimeText(std::optional<qint64> seconds)
{
    return seconds ? clockText(*seconds) : QStringLiteral("\u2014");
}
