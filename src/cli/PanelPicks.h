#pragma once

#include "catalogue/CodecLookup.h"
#include "settings/Configuration.h"

struct ConverterCapabilities;

// The option panel's picks as changes of the Configuration, so that a choice made on the
// command line leaves the same values as the same pick in the window: picking a format or
// a codec preselects the values its option sets offer first, and the codecs left to the
// panel give way to one that can work with the installed ffmpeg.

// Switches between the format's own lists and the catalogue-wide ones, keeping the format
// and picking it again in the new mode.
void pickShowAll(Configuration &configuration, bool showAll);

// As picking the format in "Media Format": with the format's own lists, its first codecs
// and their values; with the whole lists only the format changes.
void pickFormat(Configuration &configuration, int formatIndex);

// As picking the codec: with the format's own lists, its values are preselected; "Default"
// keeps the values as they are.
void pickCodec(Configuration &configuration, StreamKind kind, int position);

// As the panel settles a codec it was not told to take: with the format's own lists,
// "Default" becomes the first codec, and a codec that cannot work gives way to the next
// one that can, with its values. Returns why none can work, empty when one can.
QString settleCodec(Configuration &configuration, StreamKind kind, const ConverterCapabilities &converter);

// The position of the configuration's codec of that kind.
qint32 &codecIndexOf(Configuration &configuration, StreamKind kind);
