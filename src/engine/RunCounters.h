#pragma once

#include <QtGlobal>

#include <atomic>

// The bookkeeping of conversion runs, shared by the user-interface thread and the
// workers. Every run gets a number of its own; a worker belongs to the run that started
// it, and its run is over once the flag falls or another run has begun.
struct RunCounters
{
    // 1 while a run is in progress.
    std::atomic<qint32> conversionActive {0};
    // Workers started and not yet ended, of whichever run.
    std::atomic<qint32> runningCount {0};
    // The row started last in the current run; 0 when no run is active.
    qint32 lastStartedRow = 0;
    // The number of the current (or last) run.
    std::atomic<quint64> runNumber {0};

    // A new run begins: its number first, so that no worker of an earlier run can see
    // the flag raised under its own number.
    quint64 beginRun()
    {
        const quint64 run = runNumber.fetch_add(1) + 1;
        conversionActive = 1;
        return run;
    }

    bool isRunOver(quint64 run) const { return conversionActive.load() == 0 || runNumber.load() != run; }
};

// The scheduler starts rows while fewer than processLimit conversions run. The two are
// compared as unsigned numbers, so a negative limit sets no limit at all.
constexpr bool mayStartMoreRows(qint32 runningCount, qint32 processLimit)
{
    return quint32(runningCount) < quint32(processLimit);
}
