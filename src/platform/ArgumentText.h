#pragma once

#include <QString>
#include <QStringList>

// The program's arguments as text, each decoded as file names are. A name that is not
// valid UTF-8 cannot be told apart from another once decoded (its bad bytes all become
// U+FFFD), so such an argument is never taken as a name: it is listed in refused, in
// words that say which one and why, and left out of arguments.
struct ArgumentText
{
    QStringList arguments;
    QStringList refused;
};

ArgumentText decodeArguments(int argc, const char *const *argv);
