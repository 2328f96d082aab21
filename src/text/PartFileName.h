#pragma once

#include <QString>
#include <QStringView>

// The name of the hidden part file an output is written into while its conversion runs:
// ".<final name>.tavrinmc-XXXXXX.part", the six characters random.

inline constexpr QStringView partFileMark = u".tavrinmc-";
inline constexpr QStringView partFileEnding = u".part";
inline constexpr int partFileRandomCharacters = 6;

// Whether the file name is one of a part file, so that only files the program made are
// ever removed as its leftovers.
bool isPartFileName(QStringView fileName);
