#pragma once

#include "job/Job.h"
#include "list/PaceEstimate.h"
#include "list/SharedOptional.h"
#include "media/MediaRecord.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>

// The state of a row. A row is running exactly when its state is not negative; the
// list operations rely on that sign to leave running rows where they are.
enum class RowState : qint32 {
    Ready = -1,
    Converting = 0,
    Failed = -2,
    Completed = -3,
    // Listed, and being probed: it becomes Ready or Failed when its probe ends.
    Examining = -4,
};

constexpr bool isRunning(RowState state)
{
    return qint32(state) >= 0;
}

// How a conversion ended: Completed, or Failed with the text that replaces the row's
// error description.
struct ConversionOutcome
{
    RowState rowState = RowState::Failed;
    QString errorText;
    // Where a completed output was given its name: the name chosen at the start, or the
    // next free one should that have been taken meanwhile. Empty keeps the row's.
    QString outputPath = {};

    bool operator==(const ConversionOutcome &) const = default;
};

inline ConversionOutcome failedConversion(const QString &errorText)
{
    return {RowState::Failed, errorText};
}

// What a running conversion has reached so far.
struct ConversionProgress
{
    int newSizeKilobytes = 0; // the output's size in kilobytes (1024 bytes), as ffmpeg tells it
    int percent = 0;          // of mediaSeconds; may exceed 100, 0 when it is unknown
    // How far the conversion has come in how long; none when the report did not say.
    std::optional<PaceSample> pace = {};
    // The seconds of media the conversion writes (a trimmed span's), the base of percent.
    quint32 mediaSeconds = 0;

    bool operator==(const ConversionProgress &) const = default;
};

// One file of the conversion list, the only record of it: every cell of its row is
// rendered from these fields. A row is known by its index, its position in the list,
// and, for what comes back to it later (its probe), by its id, which never changes.
struct ConversionRow
{
    quint64 id = 0;
    QString displayName; // the name shown in the list
    QString inputPath;
    QString outputPath;   // empty until the row's conversion starts
    // The hidden part file its conversion writes into while it runs; empty otherwise.
    QString partPath;
    QString outputSubfolder; // where below the output folder its output goes; empty for the folder itself
    QString errorText;    // what the "Error Description" box shows; for a completed row, a note or nothing
    QString mediaInfo;    // the stream lines that the probe found
    MediaRecord media;    // what the probe found, but for its dump, which mediaInfo shows
    QString durationText; // hours:minutes:seconds as probed; empty when the probe found none
    quint64 sizeBytes = 0;
    RowState rowState = RowState::Ready;
    // Failed when it was added: the file could not be described, which its status says
    // rather than "Error".
    bool unsupported = false;
    quint32 durationSeconds = 0; // the probed duration, whole seconds
    // The seconds of media the conversion running now writes, as its progress tells: less
    // than durationSeconds when trimmed; 0 before its first progress.
    quint32 mediaSeconds = 0;
    // The output's size in kilobytes at the last progress of its latest conversion; it stays shown
    // once that conversion is over.
    std::optional<int> newSizeKilobytes;
    int percent = 0; // of the conversion running now
    PaceEstimate pace = {}; // of the conversion running now
    // When the conversion running now started or last reported progress, on the wall clock.
    QDateTime progressAt;
    // Set when the conversion running now has reported no progress for a while (StallWatch):
    // ffmpeg may be stopped or hung. Cleared by its next progress.
    bool stalled = false;
    // The settings given to this row alone; none: the panel's, as they stand when its
    // conversion starts.
    SharedOptional<Job> ownJob;
    // The settings its latest conversion started with: a row that was converting when the
    // program was killed converts with them again, whatever the panel shows by then.
    SharedOptional<Job> runningJob;

    bool operator==(const ConversionRow &) const = default;
};

// The seconds of media the row's conversion writes, the base of its time left.
inline quint32 mediaSecondsOf(const ConversionRow &row)
{
    return row.mediaSeconds != 0 ? row.mediaSeconds : row.durationSeconds;
}
