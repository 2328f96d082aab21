#pragma once

#include "engine/command/ConverterCommand.h"

#include <QString>
#include <QStringView>

// Composes the command text and the argument list in step, so that the two can never
// disagree. The text is the line as a user would type it, beginning with the program and
// its input; the paths go into it between double quotes and into the list as one argument
// each, whatever they hold.
class CommandComposer
{
public:
    // With an input format, the input options that hold ffmpeg to it come before "-i",
    // and the other input options after them.
    explicit CommandComposer(const QString &inputPath, const QString &inputFormat = {},
                             const QStringList &inputOptions = {});

    // A switch, or a name that the program knows (a muxer, an encoder, an option word):
    // one argument, none when empty.
    void addWord(QStringView word);
    // A value as the user typed it: whole in the text, and one argument, blanks around it
    // left out; none when it is blank.
    void addTyped(QStringView value);
    void addPath(const QString &path);

    ConverterCommand finish(const QString &outputPath);

private:
    QString text;
    QStringList arguments;
};
