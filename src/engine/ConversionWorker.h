#pragma once

#include "engine/ConversionHost.h"
#include "engine/ConverterCommand.h"

// What a worker is started with; the worker owns it from then on.
struct WorkerStart
{
    ConversionHost *host = nullptr;
    RowTicket ticket;
    ConverterCommand command;
    quint32 durationSeconds = 0; // the row's probed duration, the base of its percentage
};

// Converts one row: runs ffmpeg with the command's arguments, reports each progress line
// and the outcome through the host, and calls workerEnded last. A command line too long
// to fit, or a converter program that cannot be found or started, ends the row "Error"
// with a text that says why, and no child runs.
void conversionWorker(WorkerStart start);

// Runs conversionWorker on a new thread of its own. False when no thread could be
// created; nothing has been reported then, and the caller finishes the row itself.
bool startConversionWorker(WorkerStart start);
