#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// How long something still takes, as the user reads it: minutes and seconds ("4:05"),
// with the hours in front once there are any ("1:02:05"). Negative values read as 0.
QString clockText(qint64 seconds);

// The same for an estimate, and a dash when there is none: unknown rather than wrong.
QString remainingTimeText(std::optional<qint64> seconds);
