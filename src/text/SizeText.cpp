/*
 * Reads a size by trying each unit as the ending of the text and multiplying the number before it.
 */
#include "text/SizeText.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct SizeUnit
{
    QStringView name;
    double bytes;
};

// Order matters only for the last entry: its empty name matches every text, so it must follow the
// named units. "8MB" also ends in "B", but that leaves "8M", which is no number, and the search
// goes on to "MB".
constexpr std::array<SizeUnit, 8> sizeUnits {{
    {u"B", 1.0},
    {u"kB", 1e3},
    {u"KiB", 1024.0},
    {u"MB", 1e6},
    {u"MiB", 1024.0 * 1024.0},
    {u"GB", 1e9},
    {u"GiB", 1024.0 * 1024.0 * 1024.0},
    {u"", 1e6},
}};

// Sizes beyond this are no file anyone converts to.
constexpr double largestSize = 1e15;

} // namespace

std::optional<qint64> readSizeText(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    for (const SizeUnit &unit : sizeUnits) {
        if (!trimmed.endsWith(unit.name, Qt::CaseInsensitive))
            continue;
        const QStringView number = trimmed.chopped(unit.name.size()).trimmed();
        // A plain decimal number: no sign, no exponent, no grouping.
        if (number.isEmpty() || !std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit() || c == u'.'; }))
            continue;
        bool ok = false;
        const double value = QLocale::c().toDouble(number, &ok);
        // Fractions of a byte are dropped: "1.5KiB" gives 1536, while "0.5B" becomes 0 and is
        // refused.
        const double bytes = std::floor(value * unit.bytes);
        if (!ok || !(bytes >= 1) || bytes > largestSize)
            return std::nullopt;
        return qint64(bytes);
    }
    return std::nullopt;
}
