#pragma once

#include "catalogue/CodecLookup.h"
#include "settings/Configuration.h"

#include <functional>

// The option panel's picks as changes of the Configuration. The window applies its user's
// picks with them and then shows the configuration; tavrinmc-cli applies the choices named
// on its command line, so that both leave the same values: picking a format or a codec
// preselects the values its option sets offer first, and the codecs left to the panel
// give way to one that can work with the installed ffmpeg.

// Switches between the format's own lists and the catalogue-wide ones, keeping the format
// and picking it again in the new mode.
void pickShowAll(Configuration &configuration, bool showAll);

// As picking the format in "Media Format": with the format's own lists, its first codecs
// and their values; with the whole lists only the format changes.
void pickFormat(Configuration &configuration, int formatIndex);

// As picking the codec: with the format's own lists, its values are preselected; "Default"
// keeps the values as they are.
void pickCodec(Configuration &configuration, StreamKind kind, int position);

// Whether the entry at this position of the codec list shown can work. The caller judges
// it, knowing the installed ffmpeg.
using CodecWorks = std::function<bool(int position)>;

enum class CodecSettling {
    Kept,
    // The codec gave way to another.
    Moved,
    // No entry can work; the codec stays.
    NoneWorks,
};

// As the panel settles a codec it was not told to take: "Default" becomes the entry the
// panel preselects, and a codec that cannot work gives way to the first one that can,
// from the preselected entry round the list; with the format's own lists, with its values.
CodecSettling settleCodec(Configuration &configuration, StreamKind kind, const CodecWorks &works);
