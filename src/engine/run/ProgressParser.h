#pragma once

#include "list/ConversionRow.h"

#include <QByteArrayView>
#include <QString>

#include <initializer_list>
#include <optional>

// Reading ffmpeg's progress lines. A progress line
// carries, among other fields, "size=" with the output size so far in kilobytes followed
// by "kB" (or "KiB" in newer builds), and "time=" with the media time reached, as
// seconds ("9.65") or as hours:minutes:seconds ("00:00:09.65").

// Values longer than this many bytes are not taken.
inline constexpr qsizetype fieldValueLimit = 29;

// The value after the first startMarker, up to the nearest following end marker,
// decoded; none when a marker is missing or the value is too long.
std::optional<QString> extractField(QByteArrayView text, QByteArrayView startMarker,
                                    std::initializer_list<QByteArrayView> endMarkers);

// The kilobytes of the last "size=" in ffmpeg's text: what it had written by then.
std::optional<qint64> lastWrittenKilobytes(QByteArrayView text);

// The first progress line of the chunk; none unless the chunk holds both fields. The
// size is whole megabytes, the percentage is of the probed duration; the pace comes
// with it where the line tells it (ProgressPace).
std::optional<ConversionProgress> parseProgressChunk(QByteArrayView chunk, quint32 durationSeconds);
