#pragma once

#include <QString>
#include <QStringList>

// The program that runs where a command line names "ffmpeg.exe".
struct ConverterProgram
{
    QString path;    // empty when none was found
    QString failure; // why none was found, for the user; empty when one was
};

// Where to look, in this order: an explicit choice (a path, or a bare name looked up on
// the search path), then the converter's own folder, then the search path (an empty
// list stands for $PATH).
struct ConverterPlaces
{
    QString chosen;
    QString programFolder;
    QStringList searchPath;
};

ConverterProgram findConverterProgram(const ConverterPlaces &places);

// The places of this process: $TAVRINMC_FFMPEG when it is set and not empty, the folder
// of the running executable, and $PATH. Safe to call from any thread.
ConverterProgram findConverterProgram();
