#pragma once

#include "cli/RunReport.h"

// For other programs: one JSON object per line on standard output for each event
// ("started", "progress", "finished", and "summary" at the end); each failure also goes
// to standard error with its error text, as in the other reports.
class JsonReport final : public RunReport
{
public:
    void started(int index, const ConversionRow &row) override;
    void progressed(int index, const ConversionRow &row) override;
    void stalled(int index, const ConversionRow &row) override;
    void finished(int index, const ConversionRow &row) override;
    void runProgressed(const BatchProgress &) override {}
    void ended(const RunSummary &summary) override;
};
