#pragma once

#include "cli/RunReport.h"

#include <QObject>
#include <QString>
#include <QTimer>

class ConversionList;

// For a terminal: below the lines of the files that finished, one live line per
// converting file and a total line, redrawn in place a few times a second.
class TerminalReport final : public QObject, public RunReport
{
    Q_OBJECT

public:
    explicit TerminalReport(const ConversionList &list, QObject *parent = nullptr);

    void started(int index, const ConversionRow &row) override;
    void progressed(int index, const ConversionRow &row) override;
    void stalled(int index, const ConversionRow &row) override;
    void finished(int index, const ConversionRow &row) override;
    void runProgressed(const BatchProgress &progress) override;
    void ended(const RunSummary &summary) override;

private:
    void redraw();
    void clearLiveLines();
    void drawLiveLines();

    const ConversionList &list;
    QString totalLine;
    int drawnLines = 0;
    bool changed = false;
    QTimer redrawTimer;
};

// The width of the terminal on standard output; 80 when it cannot be told.
int terminalWidth();
