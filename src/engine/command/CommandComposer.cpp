#include "engine/command/CommandComposer.h"

namespace {

constexpr QStringView programName = u"ffmpeg.exe";

} // namespace

CommandComposer::CommandComposer(const QString &inputPath, const QString &inputFormat,
                                 const QStringList &inputOptions)
    : text(programName.toString())
{
    if (!inputFormat.isEmpty()) {
        addWord(u"-protocol_whitelist");
        addWord(u"file");
        addWord(u"-format_whitelist");
        addWord(inputFormat);
    }
    for (const QString &option : inputOptions)
        addWord(option);
    addWord(u"-i");
    addPath(inputPath);
}

void CommandComposer::addWord(QStringView word)
{
    text += u' ';
    text += word;
    if (!word.isEmpty())
        arguments.append(word.toString());
}

void CommandComposer::addTyped(QStringView value)
{
    text += u' ';
    text += value;
    // Whatever it holds, a typed value is its option's one argument: a blank in it would
    // otherwise start another option or another output file.
    if (!value.trimmed().isEmpty())
        arguments.append(value.trimmed().toString());
}

void CommandComposer::addPath(const QString &path)
{
    text += u" \"";
    text += path;
    text += u'"';
    arguments.append(path);
}

ConverterCommand CommandComposer::finish(const QString &outputPath)
{
    return {text, arguments, outputPath};
}
