#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

// Times in a media file as the user types them: seconds ("65.5"), minutes and seconds
// ("1:05"), or hours, minutes and seconds ("0:01:05.5"), with up to six decimals.

// A part of a file, in microseconds from its start; no end reaches the file's end.
struct TimeSpan
{
    qint64 startMicroseconds = 0;
    std::optional<qint64> endMicroseconds;

    bool operator==(const TimeSpan &) const = default;
};

struct TimeSpanReading
{
    // None when neither time is given: the whole file.
    std::optional<TimeSpan> span;
    // Why the texts make no span, for the user; empty when they do.
    QString refusal;
};

// The time the text names, in microseconds; none when it names none.
std::optional<qint64> readMediaTime(QStringView text);

// Empty texts leave the file's start or end. Refused: a text that is no time, and an end
// that is not after the start.
TimeSpanReading readTimeSpan(QStringView start, QStringView end);

// Seconds with as many decimals as they need, as ffmpeg takes them ("65.5", "3").
QString secondsText(qint64 microseconds);
