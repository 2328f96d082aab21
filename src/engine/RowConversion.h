#pragma once

#include "engine/WorkerStart.h"
#include "engine/StructuredCommand.h"
#include "job/Job.h"

#include <QString>

struct Configuration;
struct ConversionRow;
struct ConverterCapabilities;
struct ReservedOutput;

// How a row's conversion is made, in two steps around the reservation of its output:
// the same for a run's rows and for a preview of one.

// The job a row converts with: its own settings, or the panel's as they stand now, for
// its file and subfolder.
Job rowJob(const ConversionRow &row, const Configuration &configuration);

struct PreparedConversion
{
    Job job;
    // As the builder composed it, and as fitted to the installed ffmpeg.
    StructuredCommand composed;
    StructuredCommand fitted;
    // The seconds of media it writes: the base of its percentage and time left.
    quint32 mediaSeconds = 0;
    // What the row's details say once it has completed; empty for nothing.
    QString completionNote;
    bool inputHasAudio = false;
    // The runs beside the conversion (borders, loudness, a target size); none when it is one run.
    std::optional<PassPlan> passes;
    // Why it cannot run, for the user: a trim or crop that cannot be, what the installed
    // ffmpeg cannot do, a target size that cannot be met, a name pattern that names
    // nothing; empty when it can.
    QString refusal;
};

// The conversion of the job for the row's file, judged against the row's probed media.
PreparedConversion prepareConversion(const Job &job, const ConversionRow &row, const ConverterCapabilities &converter);

// What the worker starts with, once the output is reserved (a path that is not empty).
WorkerStart workerStart(const PreparedConversion &prepared, ConversionHost *host, RowTicket ticket,
                        const ReservedOutput &output, const ConverterCapabilities &converter);
