/*
 * Keeps a block of live lines at the bottom of the terminal and rewrites it in place. Progress
 * only sets a flag, which a timer turns into at most one redraw per tick; a stalled or finished
 * row writes its lasting line at once, between a clear and a fresh draw. drawnLines ties these
 * together: it must equal the lines on screen, since the next clear moves up by that many.
 */
#include "cli/TerminalReport.h"

#include "cli/ConsoleOutput.h"
#include "cli/LineReport.h"
#include "cli/ReportTexts.h"
#include "list/ConversionList.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Often enough to look live, seldom enough not to flicker or cost.
constexpr int redrawMilliseconds = 250;

} // namespace

int terminalWidth()
{
    winsize size {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

TerminalReport::TerminalReport(const ConversionList &list, QObject *parent)
    : QObject(parent)
    , list(list)
{
    redrawTimer.setInterval(redrawMilliseconds);
    connect(&redrawTimer, &QTimer::timeout, this, [this] {
        // The flag is taken down before drawing, and a tick without news writes nothing.
        if (std::exchange(changed, false))
            redraw();
    });
    redrawTimer.start();
}

void TerminalReport::started(int, const ConversionRow &)
{
    changed = true;
}

void TerminalReport::progressed(int, const ConversionRow &)
{
    changed = true;
}

void TerminalReport::stalled(int, const ConversionRow &row)
{
    clearLiveLines();
    writeStalledLine(row);
    drawLiveLines();
}

void TerminalReport::finished(int, const ConversionRow &row)
{
    clearLiveLines();
    writeFinishedLine(row);
    drawLiveLines();
}

void TerminalReport::runProgressed(const BatchProgress &progress)
{
    totalLine = QStringLiteral("Total  ") + batchStatus(progress);
    changed = true;
}

void TerminalReport::ended(const RunSummary &summary)
{
    // Stopped first, so that no later tick draws live lines below the summary.
    redrawTimer.stop();
    clearLiveLines();
    writeLine(stdout, summaryLine(summary));
}

void TerminalReport::redraw()
{
    clearLiveLines();
    drawLiveLines();
}

void TerminalReport::clearLiveLines()
{
    // Up to the first live line, and everything below it erased.
    if (drawnLines > 0)
        writeText(stdout, QStringLiteral("\x1b[%1A\x1b[J").arg(drawnLines));
    // Set back so that a second clear in a row does not erase lasting lines above.
    drawnLines = 0;
}

void TerminalReport::drawLiveLines()
{
    // One column short of the width, so that no line wraps and the count stays true.
    const int width = terminalWidth() - 1;
    // Gathered into one text, so the block is written in a single call.
    QString lines;
    for (int index = 0; index < list.rows().count(); ++index) {
        const ConversionRow &row = list.rows().at(index);
        if (row.rowState != RowState::Converting)
            continue;
        lines += liveLine(row, width) + u'\n';
        ++drawnLines;
    }
    if (!totalLine.isEmpty()) {
        // On 80 columns the total is cut to 79 characters.
        lines += totalLine.left(width) + u'\n';
        ++drawnLines;
    }
    writeText(stdout, lines);
}
