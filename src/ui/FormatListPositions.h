#pragma once

#include "catalogue/OutputFormats.h"

#include <optional>

// The "Media Format" list shows the first catalogue's formats, then a separator, then the
// formats added since. The configuration, the hand-off and the builder know a format by
// its index; only the list counts the separator.

constexpr int formatListPosition(int formatIndex)
{
    return formatIndex < classicFormatCount ? formatIndex : formatIndex + 1;
}

inline constexpr int formatSeparatorPosition = classicFormatCount;

// The format at a list position; none for the separator and outside the list.
constexpr std::optional<int> formatAtListPosition(int position)
{
    const int formatIndex = position < formatSeparatorPosition ? position : position - 1;
    if (position == formatSeparatorPosition || !isValidFormatIndex(formatIndex))
        return std::nullopt;
    return formatIndex;
}
