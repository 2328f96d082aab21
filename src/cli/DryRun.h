#pragma once

#include "list/NamedFile.h"
#include "settings/Configuration.h"

#include <QList>
#include <QString>

struct ConverterCapabilities;

struct DryRunReport
{
    // Every ffmpeg command of each file that can be converted, in the order a run starts
    // them, one shell command line each, with comments on what may follow.
    QString commands;
    // One line per file that cannot, with the reason.
    QString failures;
};

// What a run would start for each file, prepared as a run prepares it, without writing
// anything: each file is examined, and what the conversion needs measured first (its
// loudness, its borders) is measured, so that the conversion's line carries the values
// found. Conversions write into the open part file a run hands ffmpeg as its descriptor 3;
// their lines open the output's final name there with a shell redirection instead. A run
// takes the next free name should that one be taken by then.
DryRunReport dryRun(const Configuration &configuration, const ConverterCapabilities &converter,
                    const QList<NamedFile> &files, const QString &converterPath);
