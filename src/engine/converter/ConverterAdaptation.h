#pragma once

#include "catalogue/CodecLookup.h"
#include "engine/converter/ConverterCapabilities.h"
#include "engine/command/StructuredCommand.h"

#include <QString>

// The catalogue names the encoders, muxers and options of the ffmpeg it was first made
// for. Before a conversion runs, its command is fitted to the installed converter, only
// where that converter lacks what the command names and has a true equivalent:
// - an encoder that was renamed or replaced becomes today's encoder of the same codec
//   ("libfaac" "aac", "libamr_nb" "libopencore_amrnb", "libamr_wb" "libvo_amrwbenc",
//   the experimental "vorbis" "libvorbis"); libvorbis is given the chosen bitrate where
//   the command asked the old encoder for a quality, which libvorbis would clamp;
// - an encoder that the converter has only as an experiment gets "-strict -2";
// - "-loop_output" becomes the GIF muxer's own "-loop";
// - PCM samples take the container's own byte order where its muxer takes no other;
// - a hardware encoder that passed its trial gets the option that opens its device,
//   and one that failed it is refused with the reason ffmpeg gave (HardwareTrials.h).
// Never is one codec swapped for a different one. What cannot work is refused with a
// text for the user: no muxer for the format, no encoder for the codec, a container
// that does not take the codec, or audio left at "Default" where ffmpeg would pick an
// encoder that is not there.
//
// A converter whose capabilities are unknown is taken to have everything: nothing is
// changed and nothing refused.

struct ConverterAdaptation
{
    // What to run: the given command, changed where needed; unchanged when refused.
    StructuredCommand command;
    // Why the command cannot work with this converter; empty when it can.
    QString refusal;
};

// inputHasAudio: whether the input has sound, which a "Default" audio codec encodes.
ConverterAdaptation adaptToConverter(const StructuredCommand &command, const ConverterCapabilities &converter,
                                     bool inputHasAudio);

// Why the option panel's codec at this position cannot work for the format with this
// converter; empty when it can. The entry is judged as a command with the format and
// that codec alone would be, and audio "Default" as for an input with sound.
QString codecRefusal(StreamKind kind, int formatIndex, bool showAll, int position,
                     const ConverterCapabilities &converter);
