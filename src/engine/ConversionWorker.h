#pragma once

#include "engine/ConversionHost.h"
#include "engine/ConverterCommand.h"
#include "engine/OutputFile.h"
#include "engine/SoftwareFallback.h"

#include <stop_token>
#include <thread>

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
    // What the row's details say when the conversion completes; empty for nothing.
    QString completionNote = {};
};

// Converts one row on the calling thread: runs ffmpeg with the command's arguments,
// reports each progress line and the outcome through the host, and calls workerEnded
// last. A command line too long to fit, or a converter program that cannot be found or
// started, ends the row "Error" with a text that says why, and no child runs. A stop
// request ends the child at once; the row's outcome is then not reported. A command that
// fails before its first progress is followed by the fallback, when there is one, whose
// outcome is reported with the fallback's note.
//
// The command's output file is the worker's own, reserved for it when the row started:
// unless the conversion completed, the worker removes it before it ends, and only while
// it is still that file. A conversion whose ffmpeg succeeded is Completed only when its
// output is still the reserved file, of the size ffmpeg wrote.
void convertRow(const WorkerStart &start, std::stop_token stop);

// Runs convertRow on a thread of its own, which the caller owns. Throws
// std::system_error when no thread can be had.
std::jthread launchConversionWorker(WorkerStart start);
