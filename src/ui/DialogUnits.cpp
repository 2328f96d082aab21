/*
 * Converts dialog units to pixels for one font: a horizontal unit is a quarter of the average
 * letter width, a vertical one an eighth of the line height.
 */
#include "ui/DialogUnits.h"

#include <QFontMetrics>

namespace {

// units * base / divisor, rounded half away from zero.
int scaled(int units, int base, int divisor)
{
    const qint64 product = qint64(units) * base;
    const qint64 half = divisor / 2;
    // Division truncates toward zero, hence the sign cases: 7 units at base 6 and divisor 4 give
    // 44 / 4 = 11, and -7 give -11.
    return int(product >= 0 ? (product + half) / divisor : (product - half) / divisor);
}

int averageLetterWidth(const QFontMetrics &metrics)
{
    const int alphabetWidth =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Dividing 52 letters by 26 gives twice the average, then halved rounding up: 338 gives 13,
    // then 7.
    return (alphabetWidth / 26 + 1) / 2;
}

} // namespace

DialogUnits::DialogUnits(const QFont &font)
    : averageCharWidth(averageLetterWidth(QFontMetrics(font)))
    , lineHeight(QFontMetrics(font).height())
{
}

int DialogUnits::toPixelsX(int units) const
{
    return scaled(units, averageCharWidth, 4);
}

int DialogUnits::toPixelsY(int units) const
{
    return scaled(units, lineHeight, 8);
}

QRect DialogUnits::toPixels(const QRect &units) const
{
    return QRect(toPixelsX(units.x()), toPixelsY(units.y()), toPixelsX(units.width()),
                 toPixelsY(units.height()));
}

QSize DialogUnits::toPixels(const QSize &units) const
{
    return QSize(toPixelsX(units.width()), toPixelsY(units.height()));
}
