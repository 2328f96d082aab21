#pragma once

#include "list/NamedFile.h"

#include <QList>
#include <QtGlobal>

struct Configuration;
struct ConverterCapabilities;

// --preview: for each file, a sample of the given length from the middle of what the
// choices convert, written with exactly the command a conversion would run into the
// output folder under the next free name; each sample's path is printed on standard
// output, each failure on standard error. SIGINT, SIGTERM and SIGHUP stop the sample
// being made and remove it. Returns the exit status.
int writePreviews(const Configuration &configuration, const ConverterCapabilities &converter,
                  const QList<NamedFile> &files, qint64 lengthMicroseconds);
