#pragma once

#include <QString>

// The file a conversion writes, made before its ffmpeg starts. It is created new and
// empty at the composed path, or, when something of that name exists, at the next free
// name in the same folder in the usual form ("clip (2).avi", "clip (3).avi", ...).
// Created exclusively, it never replaces anything that exists, no two conversions ever
// share one, and the file is known to be the conversion's own, to remove should the
// conversion not complete.
struct ReservedOutput
{
    QString path;    // the file created; empty when none could be
    QString failure; // why none could be, for the user
};

ReservedOutput reserveOutputFile(const QString &composedPath);

// The composed path with " (n)" before its extension; n = 1 gives the path itself. A
// file name's leading full stop starts no extension.
QString numberedPath(const QString &composedPath, int n);
