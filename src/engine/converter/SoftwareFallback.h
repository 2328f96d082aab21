#pragma once

#include "engine/command/StructuredCommand.h"

#include <QString>

#include <optional>

struct Job;

// A hardware encoder can fail where its trial passed; its conversion then runs again with
// the software encoder of the same codec (PassPlan's HardwareFallback).

// The job with the software entry in place of its hardware entry; a quality level becomes
// the software encoder's level of the same rank, a bitrate stays. None for a software
// encoder.
std::optional<Job> softwareJob(const Job &job);

// What the row's details say once the software command ran in place of the hardware job's.
QString softwareFallbackNote(const Job &hardwareJob, const StructuredCommand &software);
