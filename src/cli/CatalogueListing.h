#pragma once

#include <QString>

struct ConverterCapabilities;

// The catalogue as --list-formats and --list-codecs print it, with what the installed
// ffmpeg cannot do and why.

// One line per format: its index, its list entry and the argument that picks it
// (quoted for a shell when it holds a blank).
QString formatListing(const ConverterCapabilities &converter);

// The format's video and audio codecs, one label a line, in the order of the panel's
// lists (the whole lists with showAll): the preselected one marked "*", a quality
// codec with its levels, one that cannot work with the reason.
QString codecListing(int formatIndex, bool showAll, const ConverterCapabilities &converter);
