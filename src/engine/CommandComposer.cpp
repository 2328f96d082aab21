/*
 * Builds a command in two forms side by side, a line of text and a list of arguments, each growing
 * in the order of the calls. The program name stands only in the text.
 */
#include "engine/CommandComposer.h"

#include <QRegularExpression>

namespace {

constexpr QStringView programName = u"ffmpeg.exe";

// Where a command-line parser splits a line.
const QRegularExpression blanks(QStringLiteral("[ \t]"));

} // namespace

CommandComposer::CommandComposer(const QString &inputPath, const QString &inputFormat)
    : text(programName.toString())
{
    if (!inputFormat.isEmpty()) {
        addWord(u"-protocol_whitelist");
        addWord(u"file");
        addWord(u"-format_whitelist");
        addWord(inputFormat);
    }
    addWord(u"-i");
    addPath(inputPath);
}

void CommandComposer::addWord(QStringView word)
{
    text += u' ';
    text += word;
    // An empty word adds a blank to the text but no argument.
    if (!word.isEmpty())
        arguments.append(word.toString());
}

void CommandComposer::addTyped(QStringView value)
{
    text += u' ';
    text += value;
    // A typed "a  b" gives two arguments, a and b.
    for (QStringView word : value.split(blanks, Qt::SkipEmptyParts))
        arguments.append(word.toString());
}

void CommandComposer::addPath(const QString &path)
{
    text += u" \"";
    text += path;
    text += u'"';
    // Unquoted here: a path with blanks is still one argument.
    arguments.append(path);
}

ConverterCommand CommandComposer::finish(const QString &outputPath)
{
    return {text, arguments, outputPath};
}
