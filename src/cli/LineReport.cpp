#include "cli/LineReport.h"

#include "cli/ConsoleOutput.h"
#include "cli/ReportTexts.h"

void writeFinishedLine(const ConversionRow &row)
{
    writeLine(row.rowState == RowState::Completed ? stdout : stderr, finishedLine(row));
}

void LineReport::finished(int, const ConversionRow &row)
{
    writeFinishedLine(row);
}

void LineReport::ended(const RunSummary &summary)
{
    writeLine(stdout, summaryLine(summary));
}
