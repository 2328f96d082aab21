#pragma once

#include "engine/command/StructuredCommand.h"
#include "text/TimeSpan.h"

#include <QString>

#include <optional>

// A trimmed conversion reads from the span's start (seeking before the input, which
// decodes from the keyframe before it and drops what precedes the start) and writes the
// span's length: exact to the frame when encoding. A copied stream has no frames but its
// keyframes to start at, so it starts at the keyframe at or before the start.

void addTrim(StructuredCommand &command, const TimeSpan &span);

// Why the span cannot be cut from a file of that duration (none when unknown); empty
// when it can.
QString trimBoundsRefusal(const TimeSpan &span, std::optional<qint64> durationMicroseconds);

// The whole seconds of media a trimmed conversion writes, at least 1; 0 when unknown.
// Whole as the progress's own media time, so that the last progress reads 100%.
quint32 trimmedSeconds(const TimeSpan &span, std::optional<qint64> durationMicroseconds);

// What a completed row's details say of a trim that copied streams.
QString copiedTrimNote(const TimeSpan &span);
