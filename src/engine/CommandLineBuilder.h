#pragma once

#include "engine/ConverterCommand.h"
#include "engine/StructuredCommand.h"
#include "settings/Configuration.h"

#include <QString>

// Command lines are held to what fits a buffer of 2048 UTF-16 units with its terminator.
inline constexpr qsizetype commandLineCapacity = 2048;

bool fitsCommandLine(const ConverterCommand &command);

// The conversion of one input file with the choices as they stand now: the format with
// the streams it keeps, the codecs and their options, and the output path from
// makeOutputPath. Texts go in exactly as stored or typed; ffmpeg judges them. A video
// bitrate that is a quality level ("CRF 23") asks for constant quality instead. A codec
// left at "Default" leaves every choice of its stream to ffmpeg.
StructuredCommand buildCommandLine(const Configuration &configuration, const QString &inputPath);

// The output folder, then the input's file name with its last extension replaced by the
// format's one (or the extension added when the name has none). When something of that
// path already exists, the extension is added once more, which also keeps a conversion
// from overwriting its own input.
QString makeOutputPath(const Configuration &configuration, const QString &inputPath);
