#pragma once

#include "list/NamedFile.h"

#include <QList>

// tavrinmc-cli --info: what each file holds, read by as many probe helpers at once as the
// machine has cores, and printed in the order given: one block per file, the same lines
// as `ffmpeg -i` prints, or with json one JSON object per line and file (MediaRecord.h).
// A file that could not be examined is told in its block or object. Returns the exit
// status: 1 when a file could not be examined.
int showMediaInfo(const QList<NamedFile> &files, bool json);
