#include "cli/DryRun.h"

#include "cli/ShellQuoting.h"
#include "engine/CommandLineBuilder.h"
#include "engine/CommandRendering.h"
#include "engine/ConverterAdaptation.h"
#include "media/ProbeHelper.h"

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
            report.commands += shellCommandLine(converterPath, command.arguments) + u'\n';
        else
            report.failures += QStringLiteral("%1: %2\n").arg(file.displayName, failure);
    }
    return report;
}
