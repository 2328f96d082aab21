#pragma once

#include "media/MediaRecord.h"

// Records are read on the probe threads, in the middle of their temporary memory; kept
// there for as long as a row is listed, each would pin the freed memory around it. The
// copies below are made on the thread where the record lives on, in memory of their own.

// The text in memory of its own.
QString ownCopy(const QString &text);

// The record in memory of its own; the names that records repeat (codecs, containers,
// pixel formats, layouts, languages, tag names) are kept once for every record.
MediaRecord compactRecord(const MediaRecord &record);
