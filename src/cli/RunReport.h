#pragma once

#include "engine/batch/BatchProgress.h"
#include "list/ConversionRow.h"

// How a run ended, for the report and the exit status.
struct RunSummary
{
    // Every file that ended, the ones that could not be read or described too.
    BatchTally tally;
    // Files that never finished: the run was interrupted before.
    int notConverted = 0;
    bool interrupted = false;

    int exitStatus() const;
};

// Where a run is told as it goes: on a terminal, in lines for a log, or as JSON events.
// Each file is known by its index among the files given. Everything is called on the
// thread that runs the event loop.
class RunReport
{
public:
    virtual ~RunReport() = default;
    virtual void started(int index, const ConversionRow &row) = 0;
    virtual void progressed(int index, const ConversionRow &row) = 0;
    // The converting row has made no progress for a while (StallWatch); it goes on.
    virtual void stalled(int index, const ConversionRow &row) = 0;
    // The row has ended Completed or Failed; a file that could not be described ends
    // here without having started.
    virtual void finished(int index, const ConversionRow &row) = 0;
    virtual void runProgressed(const BatchProgress &progress) = 0;
    virtual void ended(const RunSummary &summary) = 0;
};
