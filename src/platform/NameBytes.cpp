/*
 * Accepts a byte name only where its decoding can be undone, and words a refusal for the rest;
 * decodeArguments sorts the program's arguments by that test.
 */
#include "platform/NameBytes.h"

#include <QFile>

namespace {

// The bytes with each one that is not printable ASCII written as \xNN, for a message.
QString escapedBytes(QByteArrayView bytes)
{
    QString text;
    for (const char byte : bytes) {
        // Where char is signed, 0xff would be negative; as an unsigned value it is 255 and is
        // written as \xff.
        const auto unit = static_cast<unsigned char>(byte);
        if (unit >= 0x20 && unit < 0x7f)
            text += QLatin1Char(byte);
        else
            text += QStringLiteral("\\x%1").arg(unit, 2, 16, QLatin1Char('0'));
    }
    return text;
}

} // namespace

bool isDecodableName(QByteArrayView bytes)
{
    return QFile::encodeName(QFile::decodeName(bytes.toByteArray())) == bytes;
}

QString undecodableNameRefusal(QByteArrayView bytes)
{
    return QStringLiteral("\"%1\" is not valid UTF-8 text, so it cannot be used as a file name; rename the file.")
        .arg(escapedBytes(bytes));
}

ArgumentText decodeArguments(int argc, const char *const *argv)
{
    ArgumentText decoded;
    // Starts at 1, since argv[0] is by custom the program's own name.
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView bytes(argv[i]);
        if (isDecodableName(bytes))
            decoded.arguments.append(QFile::decodeName(argv[i]));
        else
            decoded.refused.append(undecodableNameRefusal(bytes));
    }
    return decoded;
}
