#pragma once

#include "engine/run/ConversionHost.h"
#include "engine/command/ConverterCommand.h"

#include <QByteArray>

#include <optional>
#include <stop_token>

class PartFile;

// How one run of ffmpeg ended, when it was not stopped.
struct RunEnd
{
    ConversionOutcome outcome;
    bool progressSeen = false;
    QByteArray printedEnd; // the end of what ffmpeg printed
};

// Why the command may not run at all: its line is too long. Nothing when it may.
std::optional<QString> commandLineRefusal(const ConverterCommand &command);

// Runs a conversion into its part file, handed to ffmpeg as its open descriptor,
// reporting its progress to the host; completed only when the part file holds the whole
// output ffmpeg says it wrote. Nothing when the run was stopped.
std::optional<RunEnd> runConversion(ConversionHost &host, RowTicket ticket, quint32 durationSeconds,
                                    const ConverterCommand &command, const PartFile &output, std::stop_token stop);

// Runs a pass that writes no output of the row's (a measurement, a first pass): its
// progress goes to the host like a conversion's. Nothing when the run was stopped;
// otherwise the outcome is Completed when ffmpeg succeeded, and printedEnd holds the end
// of what it printed.
std::optional<RunEnd> runAuxiliaryPass(ConversionHost &host, RowTicket ticket, quint32 durationSeconds,
                                       const ConverterCommand &command, std::stop_token stop);
