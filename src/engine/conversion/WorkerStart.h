#pragma once

#include "engine/run/ConversionHost.h"
#include "engine/passes/PassPlan.h"

#include <memory>

class PartFile;

// What a worker is started with; the worker owns it from then on.
struct WorkerStart
{
    ConversionHost *host = nullptr;
    RowTicket ticket;
    // The runs of the conversion, which write into the part file (partFileArgument).
    PassPlan plan;
    quint32 durationSeconds = 0; // the seconds of media it writes, the base of its percentage
    // Where the output is written while it runs, and what it is named once whole.
    std::shared_ptr<PartFile> output;
    // What the row's details say when the conversion completes; empty for nothing.
    QString completionNote = {};
};
