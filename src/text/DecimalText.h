#pragma once

#include <QStringView>

// Numbers typed by the user or printed by ffmpeg are read the way the C library reads
// them: leading white space, an optional sign, then as many digits as follow; a text
// without digits reads as 0. Whatever comes after the number is ignored.

// An integer; values beyond the 32-bit range saturate at its ends.
int readDecimalInteger(QStringView text);

// A decimal number with an optional fraction and exponent ("12.2", "-1e3", ".5").
double readDecimalNumber(QStringView text);

// A clock text "hours:minutes:seconds": hours * 3600 + minutes * 60 + seconds, each part
// read as an integer above. Without a colon the text reads as 0; with a single colon only
// the hours count.
qint64 readClockSeconds(QStringView text);

// A number truncated toward zero to an integer; values beyond the 32-bit range stop at
// its ends.
int truncateToInteger(double value);
