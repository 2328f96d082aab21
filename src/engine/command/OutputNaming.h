#pragma once

#include "media/MediaRecord.h"
#include "text/NamePattern.h"

#include <QString>
#include <QStringView>

// What an output's name is made of: the source's path and tags.

// The source's file name without its last extension. Only a full stop inside the file
// name ends its base name; one in a folder name, or the one that begins a hidden file's
// name, does not.
QStringView sourceBaseName(QStringView sourcePath);

// The values of the name pattern's placeholders for a source: its tags (the file's own
// first, then its streams', where Ogg and Opus keep theirs; keys in any case: artist,
// album_artist, album, title, track, disc, date or year, genre) and its path.
NameFields nameFieldsOf(const QString &sourcePath, const MediaRecord &source);

// Why a run names no output with the pattern, as the row or the message says it; empty
// when the pattern is empty (outputs named after their sources) or good.
QString namePatternFailure(const QString &pattern);
