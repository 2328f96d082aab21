#pragma once

#include "catalogue/CodecLookup.h"
#include "engine/command/StructuredCommand.h"

#include <optional>

// The muxers and encoders that the catalogue names. The catalogue writes each with its
// options as one text ("gif -pix_fmt rgb24 -loop_output 0", "dvvideo -target pal-dv "),
// the text the user sees and a format is named by on the program's command line; it is
// read apart here, once, as a command is made, and nothing composed is read back later.

// The format's muxer and its options; an empty name outside the catalogue.
ConverterComponent formatMuxer(int formatIndex);

// The options by which the format keeps what the source holds; none outside the catalogue.
QStringList formatKeptStreams(int formatIndex);

// The encoder that a codec's catalogue text names, with its options; none for an empty
// text, which leaves the encoder to ffmpeg.
std::optional<ConverterComponent> codecComponent(QStringView argument);

// The encoder of a codec list's entry and its options. None for "Default", outside the
// list, and for an entry that leaves the encoder to ffmpeg (the GIF profile's).
std::optional<ConverterComponent> codecEncoder(StreamKind kind, int formatIndex, bool showAll, int position);
