#pragma once

#include "engine/ConversionHost.h"
#include "engine/ConverterCommand.h"
#include "engine/OutputFile.h"
#include "engine/PassPlan.h"
#include "engine/SoftwareFallback.h"

#include <optional>

// What a worker is started with; the worker owns it from then on.
struct WorkerStart
{
    ConversionHost *host = nullptr;
    RowTicket ticket;
    ConverterCommand command;
    quint32 durationSeconds = 0; // the seconds of media it writes, the base of its percentage
    FileIdentity outputIdentity; // the output file as reserved (reserveOutputFile)
    // For a hardware encoder: what runs, once, when the command fails before its first progress.
    std::optional<ConversionFallback> fallback = {};
    // For a job of several runs (loudness, a target size): the runs, from which the
    // worker renders each command, the conversion's last; command is then not run.
    std::optional<PassPlan> passes = {};
    // What the row's details say when the conversion completes; empty for nothing.
    QString completionNote = {};
};
