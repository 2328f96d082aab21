#pragma once

#include <QStringList>

// The file name extensions of the files this program can read: those ffmpeg's demuxers
// declare, those of the common formats its demuxers recognise by their content alone
// (wav, ts, mpg, ...), and the extensions of the catalogue's own output formats. Names
// only of text (subtitles, notes) and of still pictures are left out. Lower case, each
// once, in order.
QStringList mediaFileExtensions();
