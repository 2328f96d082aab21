#pragma once

#include "engine/WorkerStart.h"

#include <QByteArray>

#include <optional>
#include <stop_token>

// How one run of ffmpeg ended, when it was not stopped.
struct RunEnd
{
    ConversionOutcome outcome;
    bool progressSeen = false;
    QByteArray printedEnd; // the end of what ffmpeg printed
};

// Runs the start's command into its reserved output, reporting its progress to the
// start's host, then its fallback when the command failed before its first progress.
// Nothing when the run was stopped.
std::optional<RunEnd> runConversionWithFallback(const WorkerStart &start, std::stop_token stop);

// Runs a pass that writes no output of the row's (a measurement, a first pass): its
// progress goes to the host like a conversion's. Nothing when the run was stopped;
// otherwise the outcome is Completed when ffmpeg succeeded, and printedEnd holds the end
// of what it printed.
std::optional<RunEnd> runAuxiliaryPass(ConversionHost &host, RowTicket ticket, quint32 durationSeconds,
                                       const ConverterCommand &command, std::stop_token stop);
