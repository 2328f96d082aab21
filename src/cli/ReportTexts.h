#pragma once

#include "cli/RunReport.h"

#include <QString>

// The texts a run is told in, made from the rows alone.

// "converted: clip.mov -> /out/clip.avi (3.1 MiB)" or "failed: clip.mov: <error text>".
QString finishedLine(const ConversionRow &row);

// A converting file in at most width characters:
// "clip.mov  [########............]  42%  1.5x  0:12 left".
QString liveLine(const ConversionRow &row, int width);

// "2 files converted, 1 failed (first: clip.avi).", and after an interrupt how many
// files were left.
QString summaryLine(const RunSummary &summary);

// ffmpeg's speed as it writes it ("1.5x"), a dash while unknown.
QString speedText(const ConversionRow &row);
