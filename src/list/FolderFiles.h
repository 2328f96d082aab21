#pragma once

#include "list/NamedFile.h"

#include <QList>

#include <optional>

// The files inside the folder and its subfolders, in the order of their paths, each
// listed under its real path below the folder's real path and sent to the same place
// below the output folder; the probe decides which of them are media. Hidden files and
// folders are left out, and so are links that lead outside the folder; a link inside it
// stands for what it leads to, so that each folder is visited and each file listed once.
// A name that is not valid UTF-8 is listed with its refusal (NamedFile::refusal), never
// probed or converted.
QList<NamedFile> filesInFolder(const QString &folder);

// The path relative to the folder (empty for the folder itself), or nothing when the path
// lies outside it. Both are absolute and clean.
std::optional<QString> pathBelowFolder(const QString &path, const QString &folder);
