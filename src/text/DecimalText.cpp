/*
 * Scans numbers from the start of a text by moving an index over white space, sign and digits,
 * with small helpers that each return the next position. The integer reader builds its value digit
 * by digit, while the decimal reader only finds where the number ends and lets QLocale convert
 * that span. Clock texts are split at their colons and go through the integer reader.
 */
#include "text/DecimalText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

qsizetype skipWhiteSpace(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return i;
}

bool isDigitAt(QStringView text, qsizetype i)
{
    return i < text.size() && text[i] >= u'0' && text[i] <= u'9';
}

qsizetype skipSign(QStringView text, qsizetype i)
{
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    return i;
}

qsizetype skipDigits(QStringView text, qsizetype i)
{
    while (isDigitAt(text, i))
        ++i;
    return i;
}

} // namespace

int readDecimalInteger(QStringView text)
{
    qsizetype i = skipWhiteSpace(text);
    const bool negative = i < text.size() && text[i] == u'-';
    i = skipSign(text, i);

    // One above the largest int, which is the magnitude of the smallest, so "-2147483648" is read
    // exactly; a positive value is brought down by the clamp at the end.
    constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 magnitude = 0;
    // Capping after each digit keeps the next multiplication by ten within 64 bits, however long
    // the number is.
    for (; isDigitAt(text, i); ++i)
        magnitude = std::min(magnitude * 10 + (text[i].unicode() - u'0'), limit);

    const qint64 value = negative ? -magnitude : magnitude;
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

double readDecimalNumber(QStringView text)
{
    const qsizetype start = skipWhiteSpace(text);
    qsizetype i = skipSign(text, start);
    const qsizetype integerStart = i;
    i = skipDigits(text, i);
    bool hasDigits = i > integerStart;
    if (i < text.size() && text[i] == u'.') {
        const qsizetype fractionStart = i + 1;
        const qsizetype fractionEnd = skipDigits(text, fractionStart);
        // "5." and ".5" are numbers, a lone "." is not.
        if (hasDigits || fractionEnd > fractionStart) {
            hasDigits = true;
            i = fractionEnd;
        }
    }
    if (!hasDigits)
        return 0.0;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        // An exponent counts only if a digit follows: "2e+" ends before the "e" and reads as 2.
        const qsizetype exponentDigits = skipSign(text, i + 1);
        if (isDigitAt(text, exponentDigits))
            i = skipDigits(text, exponentDigits);
    }
    return QLocale::c().toDouble(text.sliced(start, i - start));
}

qint64 readClockSeconds(QStringView text)
{
    const qsizetype firstColon = text.indexOf(u':');
    if (firstColon < 0)
        return 0;
    const qint64 hours = readDecimalInteger(text.first(firstColon));
    const qsizetype secondColon = text.indexOf(u':', firstColon + 1);
    if (secondColon < 0)
        return hours * 3600;
    const qint64 minutes = readDecimalInteger(text.sliced(firstColon + 1, secondColon - firstColon - 1));
    const qint64 seconds = readDecimalInteger(text.sliced(secondColon + 1));
    // The parts are 64-bit, so large hours do not overflow, and minutes may exceed 59: "0:90:00"
    // gives 5400.
    return hours * 3600 + minutes * 60 + seconds;
}

int truncateToInteger(double value)
{
    const double whole = std::trunc(value);
    // The clamp has to precede the cast, as converting an out-of-range double to int is undefined.
    return int(std::clamp(whole, double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}
