#pragma once

#include "engine/conversion/ConversionWorker.h"
#include "engine/conversion/RowConversion.h"

#include <QString>

#include <optional>
#include <thread>

// A prepared conversion, started: its output reserved (its final name chosen, its part
// file made), its worker running. The one way a run's rows and both previews start.
struct StartedConversion
{
    std::optional<std::jthread> worker; // none when it could not start
    QString outputPath;                 // the final name chosen; the composed one when none could be
    QString partPath;                   // the part file it writes; empty when none was made
    QString failure;                    // why it could not start, for the user
};

// The plan with every conversion writing into the part file ffmpeg is handed
// (partFileArgument), its text naming the output's final name.
PassPlan planWritingInto(PassPlan plan, const QString &finalPath);

// Makes the output's subfolder below the output folder (never through a link, and never
// the output folder itself: a missing one, an unplugged drive say, is not made anew),
// reserves the output and launches the worker. A prepared conversion that was refused
// does not start. Whatever was made is undone when the worker cannot start.
StartedConversion startConversion(const PreparedConversion &prepared, ConversionHost *host, RowTicket ticket,
                                  const WorkerLauncher &launchWorker);
