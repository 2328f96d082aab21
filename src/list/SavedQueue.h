#pragma once

#include "list/ConversionRow.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// The list as it is saved between runs of the program, so that a crash, a kill or a power
// cut loses nothing that had not completed. Written as JSON:
//   {"version": 1, "rows": [
//     {"source": "/clips/a.avi", "name": "a.avi", "subfolder": "", "state": "converting",
//      "unsupported": false, "error": "", "media": "...", "duration": "0:01:05",
//      "seconds": 65, "size": 1048576, "newSize": 3,
//      "job": {...the job's own JSON...},
//      "output": {"path": "/converted/.a.mp3.tavrinmc-Ab12Cd.part", "device": "2049",
//                 "inode": "1234", "born": "1765879200123456789"}}]}
// "job" is the row's own job, left out when it has none; "output" is the part file a
// converting row writes into, with the identity it had then, so that only that very file
// is removed.

inline constexpr int savedQueueVersion = 1;
// Larger documents and longer lists are no queue of ours, whatever they hold.
inline constexpr qsizetype savedQueueCapacity = 64 << 20;
inline constexpr qsizetype savedQueueRowCapacity = 100000;

// A file as the file system knew it when its conversion started. A number of an inode is
// given again once its file is gone; the time of birth tells such a newcomer apart, where
// the file system keeps one (0 otherwise).
struct ReservedFileIdentity
{
    QString path;
    quint64 device = 0;
    quint64 inode = 0;
    quint64 bornNanoseconds = 0;

    bool operator==(const ReservedFileIdentity &) const = default;
};

// The identity of the file at the path now; none when there is no regular file there.
std::optional<ReservedFileIdentity> regularFileIdentity(const QString &path);

struct SavedRow
{
    ConversionRow row; // its id, progress and pace are not kept
    std::optional<ReservedFileIdentity> reservedOutput;

    bool operator==(const SavedRow &) const = default;
};

QByteArray savedQueueText(const QList<SavedRow> &rows);

// The rows, or why the text is no saved queue, in words naming the row and its field.
struct SavedQueueReading
{
    std::optional<QList<SavedRow>> rows;
    QString refusal;
};

SavedQueueReading savedQueueFromText(QByteArrayView text);

// Writes the text to the file at once or not at all: a reader finds the old file or the
// new one, never a part. Returns why it could not, or an empty text.
QString writeSavedQueue(const QString &path, const QByteArray &text);

// What comes back at the next start: every row that had not completed, the converting
// ones Ready again. Each of their part files that is still the very file made, named as
// part files are and the user's own, is removed, since its conversion never completed.
QList<SavedRow> resumedRows(QList<SavedRow> saved);
