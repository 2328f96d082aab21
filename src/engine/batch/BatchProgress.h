#pragma once

#include "list/ConversionRows.h"
#include "list/PaceEstimate.h"

#include <QString>

#include <optional>

// A conversion run as a whole: every Ready row is converted in it, those added during
// the run too, so its files are the rows it has finished and the rows still being
// examined, waiting or converting.

// What the run has finished so far.
struct BatchTally
{
    int converted = 0;
    int failed = 0;
    QString firstFailedName; // the display name of the first row that failed
    double finishedSeconds = 0;  // probed durations of the finished rows
    double convertedSeconds = 0; // of the converted rows alone

    // Counts a row that has just ended, Completed or Failed.
    void count(const ConversionRow &finished);
    int finished() const { return converted + failed; }
};

struct BatchProgress
{
    int filesDone = 0;
    int filesToDo = 0; // done, converting, waiting and being examined
    double fraction = 0; // of the run's total duration that is done, from 0 to 1
    std::optional<qint64> secondsLeft;

    int percent() const;
    int filesLeft() const { return filesToDo - filesDone; }
};

// The media the run has converted: its converted rows and what the rows converting now
// have done. The pace of the run is measured in it.
double convertedMediaSeconds(const ConversionRows &rows, const BatchTally &tally);

// Where the run stands, from the rows as they are and what it has finished; the time
// left goes by the pace, whose samples are the run's time and convertedMediaSeconds.
// Without any duration to go by, the share done is that of the files.
BatchProgress batchProgress(const ConversionRows &rows, const BatchTally &tally, const PaceEstimate &pace);

// Where the run stands, in words: "40% · 1 of 3 files · 0:42 left".
QString batchStatus(const BatchProgress &progress);

// The window's title during a run: "40% · 1 of 3 files · 0:42 left — <program title>".
QString batchTitle(const BatchProgress &progress, const QString &programTitle);

// The notice at the end of a run: "2 files converted, 1 failed (first: clip.avi)."
QString batchSummary(const BatchTally &tally);
