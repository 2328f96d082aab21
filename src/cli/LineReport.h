#pragma once

#include "cli/RunReport.h"

// For a pipe or a log: one line per finished file on standard output, each failure with
// its error text on standard error, and the summary at the end.
class LineReport final : public RunReport
{
public:
    void started(int, const ConversionRow &) override {}
    void progressed(int, const ConversionRow &) override {}
    void stalled(int index, const ConversionRow &row) override;
    void finished(int index, const ConversionRow &row) override;
    void runProgressed(const BatchProgress &) override {}
    void ended(const RunSummary &summary) override;
};

// A finished file's line: a conversion on standard output, a failure on standard error.
void writeFinishedLine(const ConversionRow &row);

// A stalled file's line, on standard error.
void writeStalledLine(const ConversionRow &row);
