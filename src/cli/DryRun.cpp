#include "cli/DryRun.h"

#include "cli/ShellQuoting.h"
#include "engine/CommandLineBuilder.h"
#include "engine/CommandRendering.h"
#include "engine/ConverterAdaptation.h"
#include "media/ProbeHelper.h"

namespace {

// What the command line alone does not show: the runs a job takes beside it.
QString passesNote(const JobOptions &options)
{
    QString note;
    if (options.loudness)
        note += QStringLiteral("#   measured with loudnorm first; the conversion then applies the measured values\n");
    if (options.targetSizeBytes)
        note += QStringLiteral("#   the video bitrate follows from the file's length, in two passes (-pass 1, -pass 2)\n");
    return note;
}

} // namespace

DryRunReport dryRun(const Configuration &configuration, const ConverterCapabilities &converter,
                    const QList<NamedFile> &files, const QString &converterPath)
{
    DryRunReport report;
    // Only a name pattern needs to know what the files hold.
    const bool readsTags = !configuration.jobOptions.namePattern.isEmpty();
    ProbeHelper probe;
    for (const NamedFile &file : files) {
        const MediaRecord source = readsTags ? probe.examine(file.path) : MediaRecord {};
        const StructuredCommand composed = buildCommandLine(configuration, file.path, {}, source);
        const ConverterAdaptation fitted = adaptToConverter(composed, converter, true);
        const ConverterCommand command = renderCommand(composed, fitted.command);
        QString failure = fitted.refusal;
        if (failure.isEmpty() && !fitsCommandLine(command))
            failure = QStringLiteral("the command line is too long");
        if (failure.isEmpty())
            report.commands += shellCommandLine(converterPath, command.arguments) + u'\n'
                + passesNote(configuration.jobOptions);
        else
            report.failures += QStringLiteral("%1: %2\n").arg(file.displayName, failure);
    }
    return report;
}
