#pragma once

#include <QString>
#include <QStringList>

// One run of the converter program, composed once and then only read.
struct ConverterCommand
{
    // The whole command line as the user would type it, beginning "ffmpeg.exe -i \"".
    // Its length decides whether the command may run at all.
    QString text;
    // What the program receives, without the program itself: the input and the output
    // path each as one argument whatever they hold, every other piece split at blanks.
    QStringList arguments;
    // Where the converted file goes; empty for a probe, which writes nothing.
    QString outputPath;
};
