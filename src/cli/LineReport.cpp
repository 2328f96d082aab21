/*
 * Passes finished rows, stalled rows and the summary to the shared texts and picks the stream for
 * each, leaving the events in between unreported.
 */
#include "cli/LineReport.h"

#include "cli/ConsoleOutput.h"
#include "cli/ReportTexts.h"
#include "list/RowCells.h"

void writeFinishedLine(const ConversionRow &row)
{
    // Any state other than Completed is treated as a failure here.
    writeLine(row.rowState == RowState::Completed ? stdout : stderr, finishedLine(row));
}

void LineReport::finished(int, const ConversionRow &row)
{
    writeFinishedLine(row);
}

void LineReport::stalled(int, const ConversionRow &row)
{
    writeStalledLine(row);
}

void writeStalledLine(const ConversionRow &row)
{
    writeLine(stderr, QStringLiteral("stalled: %1: %2").arg(row.displayName, stallText(row)));
}

void LineReport::ended(const RunSummary &summary)
{
    writeLine(stdout, summaryLine(summary));
}
