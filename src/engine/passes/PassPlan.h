#pragma once

#include "catalogue/TwoPassEncoders.h"
#include "engine/command/StructuredCommand.h"
#include "settings/JobOptions.h"

#include <QString>

#include <functional>
#include <optional>

// A command as composed from the job, and as fitted to the installed ffmpeg: what runs
// is rendered from the two (renderCommand(composed, fitted)).
struct FittedCommand
{
    StructuredCommand composed;
    StructuredCommand fitted;
};

struct LoudnessStep
{
    LoudnessTarget target;
    int sourceSampleRate = 0; // kept in the output unless the job sets a rate; 0 when unknown
};

// Black borders found in the file take a crop filter before any other video filter.
struct BorderStep
{
    std::optional<qint64> durationMicroseconds; // where the points looked at lie; none reads the start
};

struct TargetSizeStep
{
    qint64 targetBytes = 0;
    qint64 videoBitsPerSecond = 0; // what the first try asks for, already in the commands
    PassSwitches switches = PassSwitches::Generic;
};

// A hardware encoder can fail where its trial passed: the driver refuses the picture's
// size, or the device is gone. A conversion whose hardware encode fails before its first
// progress is converted again, once, with the software encoder of the same codec that the
// format offers, into the same output, and the row says so in the note.
struct HardwareFallback
{
    FittedCommand conversion;
    QString note;
};

// The runs of ffmpeg one conversion takes: the search for black borders, a measuring
// pass for loudness, a first pass for a target size, each only when the job asks for it
// and in this order, then the conversion, tried once more when it came out over the
// target. What the measurements find changes the conversion and its fallback alike.
struct PassPlan
{
    FittedCommand conversion;
    std::optional<BorderStep> borders = {};
    std::optional<LoudnessStep> loudness = {};
    std::optional<TargetSizeStep> targetSize = {};
    std::optional<HardwareFallback> fallback = {};

    bool isSingleRun() const { return !borders && !loudness && !targetSize; }

    // Changes the conversion and its fallback alike, as composed and as fitted.
    void changeConversions(const std::function<void(StructuredCommand &)> &change)
    {
        for (FittedCommand *command : {&conversion, fallback ? &fallback->conversion : nullptr}) {
            if (command) {
                change(command->composed);
                change(command->fitted);
            }
        }
    }
};
