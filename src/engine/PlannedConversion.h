#pragma once

#include "engine/ConverterRun.h"

#include <optional>
#include <stop_token>

// Runs a conversion of several runs (start.passes) in order: the loudness measurement,
// the first pass of a target size in a folder of pass statistics of its own, the
// conversion, and once more the conversion when it came out over the target. One bar
// covers them all. Nothing when stopped; otherwise how the conversion ended, its notes
// (a loudness normalised dynamically, a target still missed) in the row's details.
std::optional<ConversionOutcome> runPlannedConversion(const WorkerStart &start, std::stop_token stop);
