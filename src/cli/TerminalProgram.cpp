#include "cli/TerminalProgram.h"

#include "cli/CatalogueListing.h"
#include "cli/CatalogueNames.h"
#include "cli/CliChoices.h"
#include "cli/ConsoleOutput.h"
#include "cli/ConversionRun.h"
#include "cli/DryRun.h"
#include "cli/ExitStatus.h"
#include "cli/InputFiles.h"
#include "cli/JsonReport.h"
#include "cli/LineReport.h"
#include "cli/MediaInfo.h"
#include "cli/TerminalReport.h"
#include "engine/ConverterCapabilities.h"
#include "platform/ConverterProgram.h"
#include "settings/ConfigurationFile.h"

#include <memory>

#include <unistd.h>

namespace {

int usageError(const QString &text)
{
    writeLine(stderr, QStringLiteral("tavrinmc-cli: %1\nTry 'tavrinmc-cli --help'.").arg(text));
    return usageErrorStatus;
}

int listCodecs(const CliRequest &request, const ConverterCapabilities &converter)
{
    const QString name = *request.value(CliOption::ListCodecs);
    const std::optional<int> format = findFormat(name);
    if (!format)
        return usageError(QStringLiteral("unknown format '%1' for --list-codecs (see --list-formats)").arg(name));
    writeText(stdout, codecListing(*format, request.has(CliOption::ShowAll), converter));
    return allConvertedStatus;
}

int showDryRun(const Configuration &configuration, const ConverterCapabilities &converter, const QStringList &files)
{
    const ConverterProgram program = findConverterProgram();
    const DryRunReport report = dryRun(configuration, converter, inputFiles(files),
                                       program.path.isEmpty() ? QStringLiteral("ffmpeg") : program.path);
    writeText(stdout, report.commands);
    writeText(stderr, report.failures);
    return report.failures.isEmpty() ? allConvertedStatus : someFailedStatus;
}

bool isLiveTerminal()
{
    return ::isatty(STDOUT_FILENO) == 1 && qgetenv("TERM") != "dumb";
}

int convert(const CliRequest &request, const Configuration &configuration, const ConverterCapabilities &converter)
{
    ConversionRun run(configuration, converter);
    std::unique_ptr<RunReport> report;
    if (request.has(CliOption::Json))
        report = std::make_unique<JsonReport>();
    else if (isLiveTerminal())
        report = std::make_unique<TerminalReport>(run.runRows());
    else
        report = std::make_unique<LineReport>();
    return run.run(inputFiles(request.files), *report).exitStatus();
}

} // namespace

int runTerminalProgram(const QStringList &arguments)
{
    const ParsedArguments parsed = parseArguments(arguments);
    if (!parsed.usageError.isEmpty())
        return usageError(parsed.usageError);
    const CliRequest &request = parsed.request;
    if (request.has(CliOption::Help)) {
        writeText(stdout, helpText());
        return allConvertedStatus;
    }
    if (request.has(CliOption::Version)) {
        writeLine(stdout, QStringLiteral("tavrinmc-cli " TAVRINMC_VERSION));
        return allConvertedStatus;
    }

    // A usage error is told before ffmpeg is asked anything.
    const bool listing = request.has(CliOption::ListFormats) || request.has(CliOption::ListCodecs);
    if (!listing && request.files.isEmpty())
        return usageError(QStringLiteral("no files given"));

    // Files are read by the probe helpers; ffmpeg is not needed for it.
    if (request.has(CliOption::Info) && !listing)
        return showMediaInfo(inputFiles(request.files), request.has(CliOption::Json));

    const ConverterCapabilities converter = askConverterCapabilities();
    if (request.has(CliOption::ListFormats)) {
        writeText(stdout, formatListing(converter));
        return allConvertedStatus;
    }
    if (request.has(CliOption::ListCodecs))
        return listCodecs(request, converter);

    // Read, never written: the window keeps the settings.
    const Configuration stored =
        request.has(CliOption::NoConfig) ? Configuration {} : loadConfiguration(configurationPath());
    const ChosenConfiguration chosen = chooseConfiguration(request, stored, converter);
    if (!chosen.usageError.isEmpty())
        return usageError(chosen.usageError);
    if (request.has(CliOption::DryRun))
        return showDryRun(chosen.configuration, converter, request.files);
    return convert(request, chosen.configuration, converter);
}
