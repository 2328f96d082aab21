/*
 * Encodes text as UTF-8 and flushes after each write, so nothing waits in stdio's buffer.
 */
#include "cli/ConsoleOutput.h"

void writeText(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

void writeLine(std::FILE *stream, const QString &text)
{
    writeText(stream, text + u'\n');
}
