#pragma once

#include "engine/command/ConverterCommand.h"
#include "engine/command/StructuredCommand.h"

// The command text and the argument list of a command, in ffmpeg's order: the input
// options and the input, "-y", the muxer, the streams kept, the video encoder and its
// options, the audio encoder, its rate and its options, the filters, the output options,
// and last the output path.
ConverterCommand renderCommand(const StructuredCommand &command);

// What runs: the text of the command as composed, whose length decides whether it may
// run whichever ffmpeg is installed, with the arguments of the command as fitted to that
// ffmpeg (ConverterAdaptation.h).
ConverterCommand renderCommand(const StructuredCommand &composed, const StructuredCommand &fitted);
