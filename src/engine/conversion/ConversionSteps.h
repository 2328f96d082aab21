#pragma once

#include "engine/passes/PassPlan.h"
#include "engine/conversion/StepRunner.h"

#include <optional>

// Carries out a conversion's plan with the runner, in order: the search for borders, the
// loudness measurement, the first pass of a target size in a folder of pass statistics of
// its own, the conversion (and its software fallback when a hardware encoder fails before
// its first progress), and once more the conversion when it came out over the target. One
// bar covers them all. Nothing when stopped; otherwise how the conversion ended, its
// notes (a loudness normalised dynamically, a target still missed) in the row's details.
// The plan's output paths are already those the conversion writes.
std::optional<ConversionOutcome> runConversionSteps(const PassPlan &plan, StepRunner &runner, ConversionHost &host,
                                                    quint32 durationSeconds);
