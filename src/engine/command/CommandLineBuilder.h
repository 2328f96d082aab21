#pragma once

#include "engine/command/ConverterCommand.h"
#include "engine/command/StructuredCommand.h"
#include "job/Job.h"
#include "media/MediaRecord.h"
#include "settings/Configuration.h"

#include <QString>

// Command lines are held to what fits a buffer of 2048 UTF-16 units with its terminator.
inline constexpr qsizetype commandLineCapacity = 2048;

bool fitsCommandLine(const ConverterCommand &command);

// The conversion of one job: the format with the streams it keeps, the codecs and their
// options, and the output path from makeOutputPath. Texts go in exactly as stored or
// typed; ffmpeg judges them. A video bitrate that is a quality level ("CRF 23") asks for
// constant quality instead. A codec left at "Default" leaves every choice of its stream
// to ffmpeg. source: what the probe found in the job's source, whose tags the job's name
// pattern may use.
StructuredCommand buildCommandLine(const Job &job, const MediaRecord &source = {});

// The same for the panel's choices as they stand now and one input file (through
// jobFromConfiguration). outputSubfolder: where below the output folder the output goes,
// empty for the folder itself.
StructuredCommand buildCommandLine(const Configuration &configuration, const QString &inputPath,
                                   const QString &outputSubfolder = {}, const MediaRecord &source = {});

// The output's path below the output folder. With a name pattern, the pattern alone
// decides it from the source's tags and path (NamePattern.h); a folder added whole is then
// not mirrored. Without one, the subfolder, then the input's file name with its last
// extension replaced by the format's one (or the extension added when the name has none).
QString makeOutputName(const Job &job, const MediaRecord &source = {});

// The output folder, then makeOutputName. Whether that name is free is settled when the
// conversion starts (OutputFile.h).
QString makeOutputPath(const Job &job, const MediaRecord &source = {});
