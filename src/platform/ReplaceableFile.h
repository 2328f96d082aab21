#pragma once

#include <QString>

// A save writes a new file and renames it over the old name, which follows a link and
// turns whatever it reached into a regular file. Only nothing, a regular file or a link
// to a regular file may be replaced that way: a FIFO, a device, a folder or a dangling
// link is left alone.
bool isReplaceableFile(const QString &path);
