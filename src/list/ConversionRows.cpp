/*
 * Keeps the rows in one vector and checks every index before using it; a reference or pointer from
 * at or edit is dependable only until rows are added, moved or removed.
 */
#include "list/ConversionRows.h"

#include <algorithm>
#include <utility>

int ConversionRows::count() const
{
    return int(rows.size());
}

void ConversionRows::append(ConversionRow row)
{
    rows.push_back(std::move(row));
}

const ConversionRow &ConversionRows::at(int index) const
{
    static const ConversionRow noRow = [] {
        ConversionRow row;
        row.rowState = RowState::Failed;
        return row;
    }();
    return isValidIndex(index) ? rows[std::size_t(index)] : noRow;
}

ConversionRow *ConversionRows::edit(int index)
{
    return isValidIndex(index) ? &rows[std::size_t(index)] : nullptr;
}

bool ConversionRows::move(int from, int to)
{
    if (!isValidIndex(from) || !isValidIndex(to))
        return false;
    // With rows A B C D, moving 0 to 2 rotates the first three around index 1 and gives B C A D;
    // moving 2 to 0 rotates them around index 2 and gives C A B D.
    const auto first = rows.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    return true;
}

bool ConversionRows::remove(int index)
{
    if (!isValidIndex(index))
        return false;
    rows.erase(rows.begin() + index);
    return true;
}

void ConversionRows::removeAll()
{
    rows.clear();
}

bool ConversionRows::isValidIndex(int index) const
{
    return index >= 0 && index < count();
}
