#pragma once

#include "engine/passes/PassPlan.h"
#include "job/Job.h"

#include <QString>

struct Configuration;
struct ConversionRow;
struct ConverterCapabilities;

// How a conversion is made, from its job and its file's media record: the one preparation
// that a run's rows, a preview, the terminal program and its dry run all share, so that
// whatever shows a command shows what runs.

// The job a row converts with: its own settings, or the panel's as they stand now, for
// its file and subfolder.
Job rowJob(const ConversionRow &row, const Configuration &configuration);

struct PreparedConversion
{
    Job job;
    // The runs: the conversion as composed and as fitted to the installed ffmpeg, and what
    // it takes beside it (borders, loudness, a target size, a hardware fallback). Its
    // output path is the composed one until an output is reserved for it.
    PassPlan plan;
    // Where below the output folder the output goes; empty for the folder itself.
    QString outputSubfolder;
    // The seconds of media it writes: the base of its percentage and time left.
    quint32 mediaSeconds = 0;
    // What the row's details say once it has completed; empty for nothing.
    QString completionNote;
    // Why it cannot run, for the user: a trim or crop that cannot be, what the installed
    // ffmpeg cannot do, a target size that cannot be met, a name pattern that names
    // nothing; empty when it can.
    QString refusal;

    const QString &composedOutputPath() const { return plan.conversion.composed.outputPath; }
};

// The conversion of the job for the row's file, judged against the row's probed media.
PreparedConversion prepareConversion(const Job &job, const ConversionRow &row, const ConverterCapabilities &converter);
