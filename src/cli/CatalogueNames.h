#pragma once

#include "catalogue/CodecLookup.h"

#include <QStringView>

#include <optional>

// The catalogue's entries by the names a user types.

// A format by its ffmpeg argument exactly as the hand-off takes it ("avi", "ogg -vn"),
// else, ignoring case, by its name ("MP3 (MPEG Audio Layer 3)"), by its list entry
// ("AVI (.avi)"), or by the name's part before " (" ("MP3") when no other format has it.
std::optional<int> findFormat(QStringView name);

// A codec's position in the list shown for the format and mode, by its label, ignoring
// case; "Default" is position 0.
std::optional<int> findCodec(StreamKind kind, int formatIndex, bool showAll, QStringView label);

// A position of the "Channels" list by its label, ignoring case; a hyphen stands for the
// blank ("no-audio").
std::optional<int> findChannels(QStringView label);
