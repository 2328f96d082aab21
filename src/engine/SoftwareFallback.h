#pragma once

#include "engine/ConverterCapabilities.h"
#include "engine/ConverterCommand.h"

#include <optional>

struct Job;

// A hardware encoder can fail where its trial passed: the driver refuses the picture's
// size, or the device is gone. A conversion whose hardware encode fails before its first
// progress is converted again, once, with the software encoder of the same codec that the
// format offers, into the same output, and the row says so.
struct ConversionFallback
{
    ConverterCommand command;
    // What the row's details say once the fallback has run.
    QString note;
};

// The job with the software entry in place of its hardware entry; a quality level becomes
// the software encoder's level of the same rank, a bitrate stays. None for a software
// encoder.
std::optional<Job> softwareJob(const Job &job);

// The fallback of the job's conversion into outputPath; none for a software encoder or one
// that the converter cannot run.
std::optional<ConversionFallback> softwareFallback(const Job &job, const QString &outputPath,
                                                   const ConverterCapabilities &converter, bool inputHasAudio);
