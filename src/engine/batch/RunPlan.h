#pragma once

#include "list/ConversionRows.h"

#include <QString>

#include <optional>

struct Configuration;

// The scheduler's decisions, as plain functions of the rows and the counts.

// Whether another conversion may start while runningCount run. The two are compared as
// unsigned numbers, so a negative limit sets no limit at all.
constexpr bool mayStartMoreRows(int runningCount, int processLimit)
{
    return quint32(runningCount) < quint32(processLimit);
}

// The row to start next: the first Ready row from the top, when one more may run.
std::optional<int> nextRowToStart(const ConversionRows &rows, int runningCount, int processLimit);

// Whether the run is over: nothing runs, and no row is left that may yet become Ready.
// Rows still being examined are taken as they become Ready.
bool isRunOver(const ConversionRows &rows, int runningCount);

// Why "Conversion" cannot start a run, as the message that says so; nothing when it can.
std::optional<QString> runRefusal(const Configuration &configuration, int rowCount);
