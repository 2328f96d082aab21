#pragma once

#include "list/NamedFile.h"

#include <QList>

// The files inside the folder and its subfolders, in the order of their paths, each
// listed under its path below the folder and sent to the same place below the output
// folder; the probe decides which of them are media. Hidden files and folders are left
// out, and so are links that lead outside the folder; each folder is visited once.
QList<NamedFile> filesInFolder(const QString &folder);
