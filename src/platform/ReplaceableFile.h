#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// A save writes a new file and renames it over the old name, which follows a link and
// turns whatever it reached into a regular file. Only nothing, a regular file or a link
// to a regular file may be replaced that way: a FIFO, a device, a folder or a dangling
// link is left alone.
bool isReplaceableFile(const QString &path);

// Writes bytes as the whole new content of the file at path, in one step: a failure, a
// full disk included, leaves the old file as it was. Returns why it could not, in words;
// nothing when it was written.
std::optional<QString> replaceFileContents(const QString &path, QByteArrayView bytes);
