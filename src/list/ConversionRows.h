#pragma once

#include "list/ConversionRow.h"

#include <vector>

// The rows of the conversion list, in list order. Each row is one record in contiguous
// storage, so its fields cannot get out of step and reaching row i costs the same for
// every i.
//
// An index outside 0 .. count() - 1 never crashes: reading gives an empty row in the
// state Failed (not running, never started), and every change reports false and leaves
// the rows as they were.
class ConversionRows
{
public:
    int count() const;
    void append(ConversionRow row);
    const ConversionRow &at(int index) const;

    // The row to change in place; nullptr outside the rows.
    ConversionRow *edit(int index);

    // Both indexes must be valid; the row at from then takes the place to with all its
    // fields, the rows between moving by one towards from.
    bool move(int from, int to);
    // The rows behind the removed one move up by one.
    bool remove(int index);
    void removeAll();

private:
    bool isValidIndex(int index) const;

    std::vector<ConversionRow> rows;
};
