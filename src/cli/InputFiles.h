#pragma once

#include "list/NamedFile.h"

#include <QList>
#include <QStringList>

// The files as the list takes them: listed under the name given, at an absolute path,
// so that ffmpeg reads a name such as "-x", "concat:a" or "http:b" as the file it is
// (a path that begins with "/" is neither an option nor a protocol).
QList<NamedFile> inputFiles(const QStringList &givenNames);
