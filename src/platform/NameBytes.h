#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// File names are bytes; the program holds them as text, decoded as file names are. A
// name that is not valid UTF-8 cannot be told apart from another once decoded (its bad
// bytes all become U+FFFD), so such a name is never used to name a file.

// Whether the bytes, decoded, encode back to themselves.
bool isDecodableName(QByteArrayView bytes);

// Why such a name is not used, in words that show its bytes ("clip\xff.mkv").
QString undecodableNameRefusal(QByteArrayView bytes);

// The program's arguments as text. An argument that is not decodable is left out of
// arguments and said in refused.
struct ArgumentText
{
    QStringList arguments;
    QStringList refused;
};

ArgumentText decodeArguments(int argc, const char *const *argv);
