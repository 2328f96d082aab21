#pragma once

#include <QStringView>

// Numbers typed by the user or printed by ffmpeg are read the way the C library reads
// them: leading white space, an optional sign, then as many digits as follow; a text
// without digits reads as 0. Whatever comes after the number is ignored.

// An integer; values beyond the 32-bit range saturate at its ends.
int readDecimalInteger(QStringView text);

// A decimal number with an optional fraction and exponent ("12.2", "-1e3", ".5").
double readDecimalNumber(QStringView text);
