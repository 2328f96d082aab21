#pragma once

#include "engine/WorkerStart.h"

#include <stop_token>
#include <thread>

// Converts one row on the calling thread: runs ffmpeg with the command's arguments,
// reports each progress line and the outcome through the host, and calls workerEnded
// last. A command line too long to fit, or a converter program that cannot be found or
// started, ends the row "Error" with a text that says why, and no child runs. A stop
// request ends the child at once; the row's outcome is then not reported. A command that
// fails before its first progress is followed by the fallback, when there is one, whose
// outcome is reported with the fallback's note. A job of several runs runs them in turn
// (PlannedConversion.h).
//
// The command's output file is the worker's own, reserved for it when the row started:
// unless the conversion completed, the worker removes it before it ends, and only while
// it is still that file. A conversion whose ffmpeg succeeded is Completed only when its
// output is still the reserved file, of the size ffmpeg wrote.
void convertRow(const WorkerStart &start, std::stop_token stop);

// Runs convertRow on a thread of its own, which the caller owns. Throws
// std::system_error when no thread can be had.
std::jthread launchConversionWorker(WorkerStart start);
