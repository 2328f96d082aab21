#pragma once

#include "engine/run/ConverterRun.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

// What each run of a conversion's plan is, to whoever carries it out: a conversion runs
// them, a dry run only measures and shows them.
enum class RunKind {
    Measurement, // reads the source and writes nothing: loudness
    FirstPass,   // reads the source and writes only statistics of its own
    Conversion,  // writes the output
};

// Carries out the runs of ffmpeg that a conversion's steps (ConversionSteps.h) decide on,
// in their order, from one thread.
class StepRunner
{
public:
    virtual ~StepRunner() = default;

    // Runs the command; its progress goes to progress. Nothing when stopped.
    virtual std::optional<RunEnd> run(RunKind kind, const ConverterCommand &command, ConversionHost &progress) = 0;
    // Runs a short look at the source (a point searched for borders) and returns what it
    // printed, at most probeCaptureCapacity - 1 bytes; arguments follow the program.
    virtual QByteArray capture(const QStringList &arguments) = 0;
    // The size of the output written by the last conversion run.
    virtual qint64 outputSize() const = 0;
    virtual bool stopRequested() const = 0;
};
