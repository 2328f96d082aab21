#pragma once

#include "list/NamedFile.h"
#include "settings/Configuration.h"

#include <QList>
#include <QString>

struct ConverterCapabilities;

struct DryRunReport
{
    // One shell command line per file that can be converted.
    QString commands;
    // One line per file that cannot, with the reason.
    QString failures;
};

// What a run would start for each file, fitted to the installed ffmpeg, without converting
// anything: each file is taken to have sound, and is read only for the tags of a name
// pattern. The output is named as composed; a run takes the next free name should that
// one be taken by then.
DryRunReport dryRun(const Configuration &configuration, const ConverterCapabilities &converter,
                    const QList<NamedFile> &files, const QString &converterPath);
