/*
 * Decodes the command line into text and sorts out the arguments whose bytes would not survive the
 * conversion.
 */
#include "platform/ArgumentText.h"

#include <QFile>

namespace {

// The bytes with each one that is not printable ASCII written as \xNN, for a message.
QString escapedBytes(QByteArrayView bytes)
{
    QString text;
    for (const char byte : bytes) {
        // Where char is signed, a byte such as 0xE9 would be negative; as unsigned it is written
        // \xe9.
        const auto unit = static_cast<unsigned char>(byte);
        if (unit >= 0x20 && unit < 0x7f)
            text += QLatin1Char(byte);
        else
            text += QStringLiteral("\\x%1").arg(unit, 2, 16, QLatin1Char('0'));
    }
    return text;
}

} // namespace

ArgumentText decodeArguments(int argc, const char *const *argv)
{
    ArgumentText decoded;
    // Starts at 1 to pass over the program's name.
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView bytes(argv[i]);
        const QString text = QFile::decodeName(argv[i]);
        // Encoding back exposes a lossy decode: a lone 0xE9 turns into U+FFFD, which encodes to
        // three other bytes.
        if (QFile::encodeName(text) == bytes)
            decoded.arguments.append(text);
        else
            decoded.refused.append(QStringLiteral("\"%1\" is not valid UTF-8 text, so it cannot be used as a "
                                                  "file name; rename the file.")
                                       .arg(escapedBytes(bytes)));
    }
    return decoded;
}
