#pragma once

#include <QString>
#include <QStringList>

// One run of the converter program, rendered once (CommandRendering.h) and then only read.
struct ConverterCommand
{
    // The whole command line as the user would type it, beginning "ffmpeg.exe -i \"".
    // Its length decides whether the command may run at all. It stays the line of the
    // command as the builder composed it from the catalogue even when the arguments are
    // fitted to the installed ffmpeg (ConverterAdaptation.h), so whether a row may run
    // does not depend on which ffmpeg is installed.
    QString text;
    // What the program receives, without the program itself: the input and the output
    // path each as one argument whatever they hold, every other piece split at blanks;
    // fitted to the installed ffmpeg before a conversion runs.
    QStringList arguments;
    // Where the converted file goes; empty for a probe, which writes nothing.
    QString outputPath;
};
