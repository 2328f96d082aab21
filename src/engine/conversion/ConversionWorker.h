#pragma once

#include "engine/conversion/WorkerStart.h"

#include <functional>
#include <stop_token>
#include <thread>

// Converts one row on the calling thread: runs the plan's commands with ffmpeg, reports
// each progress line and the outcome through the host, and calls workerEnded last. A
// command line too long to fit, or a converter program that cannot be found or started,
// ends the row "Error" with a text that says why, and no child runs. A stop request ends
// the child at once; the row's outcome is then not reported. A job of several runs runs
// them in turn (ConversionSteps.h).
//
// The output is written into the worker's own part file. A conversion whose ffmpeg
// succeeded is Completed only when the part file holds the whole output ffmpeg wrote and
// could be given its final name; otherwise the part file is removed before the worker
// ends, and only while it is still that file.
void convertRow(const WorkerStart &start, std::stop_token stop);

// Runs convertRow on a thread of its own, which the caller owns. Throws
// std::system_error when no thread can be had.
std::jthread launchConversionWorker(WorkerStart start);

// Starts a worker's thread, which the caller then owns; throws std::system_error when no
// thread can be had. Tests hand in one that returns an empty thread and report for the
// worker themselves.
using WorkerLauncher = std::function<std::jthread(WorkerStart)>;
