#pragma once

#include "catalogue/CodecLookup.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The catalogue's entries by the names a user types.

// The formats a name may mean: those whose ffmpeg argument is exactly the name ("avi",
// "ogg -vn"), else, ignoring case, those with that name ("MP3 (MPEG Audio Layer 3)"),
// list entry ("AVI (.avi)"), or part of the name before " (" ("MP3"). More than one is
// an ambiguous name ("matroska": MKV and MKA), which the user settles by a name.
QList<int> formatsNamed(QStringView name);

// Why the name cannot be taken: the formats it names, each by its name.
QString ambiguityText(const QString &name, const QList<int> &formats);

// A codec's position in the list shown for the format and mode, by its label, ignoring
// case; "Default" is position 0.
std::optional<int> findCodec(StreamKind kind, int formatIndex, bool showAll, QStringView label);

// A position of the "Channels" list by its label, ignoring case; a hyphen stands for the
// blank ("no-audio").
std::optional<int> findChannels(QStringView label);
