/*
 * Carries one command line from its parsed options to an exit status. runTerminalProgram first
 * answers the requests that need the least, then looks for usage errors, and only then asks what
 * the converter can do and settles the configuration. The helpers above it each carry out one kind
 * of request and return the status to end with. Since the first matching request returns, the
 * order of the tests decides which option wins when several are given.
 */
#include "cli/TerminalProgram.h"

#include "cli/CatalogueListing.h"
#include "cli/CatalogueNames.h"
#include "cli/CliChoices.h"
#include "cli/ConsoleOutput.h"
#include "cli/ConversionRun.h"
#include "cli/DryRun.h"
#include "cli/PreviewRun.h"
#include "cli/ExitStatus.h"
#include "cli/InputFiles.h"
#include "cli/JsonReport.h"
#include "cli/LineReport.h"
#include "cli/PresetChoice.h"
#include "cli/MediaInfo.h"
#include "cli/TerminalReport.h"
#include "catalogue/CodecLookup.h"
#include "catalogue/OutputFormats.h"
#include "engine/converter/ConverterCapabilities.h"
#include "job/PanelJob.h"
#include "engine/converter/HardwareTrials.h"
#include "text/TimeSpan.h"
#include "platform/ConverterProgram.h"

#include <QDir>

#include <memory>

#include <unistd.h>

namespace {

// Prints and returns the status together, so that a caller can report and leave in one return
// statement.
int usageError(const QString &text)
{
    writeLine(stderr, QStringLiteral("tavrinmc-cli: %1\nTry 'tavrinmc-cli --help'.").arg(text));
    return usageErrorStatus;
}

// Whether the format's own list holds a hardware encoder, which is tried before it is told.
bool offersHardware(int formatIndex)
{
    // Starts at 1 because position 0 is the codec list's "Default" entry, which picks no encoder.
    for (int position = 1; position < codecListSize(StreamKind::Video, formatIndex, false); ++position) {
        if (hardwareInterfaceAt(formatIndex, position) != HardwareInterface::None)
            return true;
    }
    return false;
}

// The hardware encoders' verdicts, kept or tried now.
ConverterCapabilities withHardwareVerdicts(ConverterCapabilities converter)
{
    // Without known capabilities no trial is run and the value goes back as it came. It is the
    // caller's copy, so the caller must take the result to see the verdicts.
    if (converter.known)
        converter.hardware = hardwareVerdicts(converter);
    return converter;
}

int listCodecs(const CliRequest &request, const ConverterCapabilities &converter)
{
    // Dereferenced without a test: call this only when the request has ListCodecs.
    const QString name = *request.value(CliOption::ListCodecs);
    const QList<int> formats = formatsNamed(name);
    if (formats.isEmpty())
        return usageError(QStringLiteral("unknown format '%1' for --list-codecs (see --list-formats)").arg(name));
    // A name that fits several formats is refused, so the first() below is also the only match.
    if (formats.size() > 1)
        return usageError(QStringLiteral("ambiguous --list-codecs: %1").arg(ambiguityText(name, formats)));
    const int format = formats.first();
    const bool showAll = request.has(CliOption::ShowAll);
    // Trials are run only when their verdicts matter to the list: it is the format's own list and
    // holds a hardware encoder. Otherwise the capabilities are passed on untried.
    writeText(stdout, codecListing(format, showAll,
                                   !showAll && offersHardware(format) ? withHardwareVerdicts(converter) : converter));
    return allConvertedStatus;
}

int showDryRun(const Configuration &configuration, const ConverterCapabilities &converter, const QStringList &files)
{
    const ConverterProgram program = findConverterProgram();
    // When no converter program is found, the plain name stands in for its path, so the commands
    // can still be shown.
    const DryRunReport report = dryRun(configuration, converter, inputFiles(files),
                                       program.path.isEmpty() ? QStringLiteral("ffmpeg") : program.path);
    writeText(stdout, report.commands);
    writeText(stderr, report.failures);
    // One failure is enough for the failing status, even if commands for other files were printed.
    return report.failures.isEmpty() ? allConvertedStatus : someFailedStatus;
}

bool isLiveTerminal()
{
    // TerminalReport moves the cursor with escape sequences, which a "dumb" terminal does not
    // carry out. An unset TERM reads as empty and so still counts as live.
    return ::isatty(STDOUT_FILENO) == 1 && qgetenv("TERM") != "dumb";
}

int convert(const CliRequest &request, const Configuration &configuration, const ConverterCapabilities &converter)
{
    // Declared before the report because TerminalReport keeps a reference to the run's rows:
    // locals are destroyed in reverse order, so the rows outlive it.
    ConversionRun run(configuration, converter);
    std::unique_ptr<RunReport> report;
    // JSON is tested first, so asking for it gives events even on a live terminal.
    if (request.has(CliOption::Json))
        report = std::make_unique<JsonReport>();
    else if (isLiveTerminal())
        report = std::make_unique<TerminalReport>(run.runRows());
    else
        report = std::make_unique<LineReport>();
    return run.run(inputFiles(request.files), *report).exitStatus();
}

void reportSkippedPresets(const PresetList &presets)
{
    // Only a warning: the exit status does not change.
    for (const QString &skipped : presets.skipped)
        writeLine(stderr, QStringLiteral("tavrinmc-cli: a preset file is passed over: %1").arg(skipped));
}

int savePreset(const QString &name, const Configuration &configuration)
{
    Preset preset {name, jobFromConfiguration(configuration), false};
    // The folder belongs to this call's configuration and is left out of what is stored.
    preset.job.outputFolder.clear();
    const QString folder = presetFolder();
    const QString failure = storePreset(preset, folder);
    // storePreset answers with the reason for a failure; an empty text means that the preset was
    // stored.
    if (!failure.isEmpty()) {
        writeLine(stderr, QStringLiteral("tavrinmc-cli: the preset '%1' is not saved: %2").arg(name, failure));
        return someFailedStatus;
    }
    // Name and path are parted by a tab, so a script can split them even when either holds blanks.
    writeLine(stdout, QStringLiteral("%1\t%2").arg(name, QDir(folder).filePath(presetFileName(name))));
    return allConvertedStatus;
}

} // namespace

int runTerminalProgram(const QStringList &arguments)
{
    const ParsedArguments parsed = parseArguments(arguments);
    if (!parsed.usageError.isEmpty())
        return usageError(parsed.usageError);
    // Refers into parsed, which must therefore live until the function returns.
    const CliRequest &request = parsed.request;
    if (request.has(CliOption::Help)) {
        writeText(stdout, helpText());
        return allConvertedStatus;
    }
    if (request.has(CliOption::Version)) {
        writeLine(stdout, QStringLiteral("tavrinmc-cli " TAVRINMC_VERSION));
        return allConvertedStatus;
    }

    // Loaded here because both the listing and startingChoices need the presets. Files that were
    // passed over are told only with the listing.
    const PresetList presets = allPresets(presetFolder());
    if (request.has(CliOption::ListPresets)) {
        reportSkippedPresets(presets);
        writeText(stdout, presetListing(presets.presets));
        return allConvertedStatus;
    }

    // A usage error is told before ffmpeg is asked anything.
    const bool listing = request.has(CliOption::ListFormats) || request.has(CliOption::ListCodecs);
    const std::optional<QString> presetName = request.value(CliOption::SavePreset);
    // Saving a preset stores choices and runs no conversion, so it is the one request that refuses
    // files outright.
    if (presetName && !request.files.isEmpty())
        return usageError(QStringLiteral("--save-preset converts nothing: give no files"));
    if (presetName && !presetNameRefusal(*presetName).isEmpty())
        return usageError(QStringLiteral("invalid name '%1' for --save-preset: %2").arg(*presetName, presetNameRefusal(*presetName)));
    // Listings and saving a preset are the requests past this point that can do without files.
    if (!listing && !presetName && request.files.isEmpty())
        return usageError(QStringLiteral("no files given"));
    const std::optional<QString> previewText = request.value(CliOption::Preview);
    // A text that cannot be read as a time becomes 0, so the single test below refuses it together
    // with zero and negative lengths.
    const qint64 previewLength = previewText ? readMediaTime(*previewText).value_or(0) : 0;
    if (previewText && previewLength <= 0)
        return usageError(QStringLiteral("invalid value '%1' for --preview (seconds, more than 0)").arg(*previewText));
    const StartingChoices start = startingChoices(request, presets);
    if (!start.usageError.isEmpty())
        return usageError(start.usageError);

    // Files are read by the probe helpers; ffmpeg is not needed for it.
    if (request.has(CliOption::Info) && !listing)
        return showMediaInfo(inputFiles(request.files), request.has(CliOption::Json));

    // Not const, since the hardware verdicts may be filled in further down.
    ConverterCapabilities converter = askConverterCapabilities();
    if (request.has(CliOption::ListFormats)) {
        writeText(stdout, formatListing(converter));
        return allConvertedStatus;
    }
    if (request.has(CliOption::ListCodecs))
        return listCodecs(request, converter);

    // A first choice, made with untried hardware, just to learn which encoder the request leads
    // to.
    ChosenConfiguration chosen = chooseConfiguration(request, start.configuration, converter);
    // A hardware encoder is used only when it passed its trial, which runs when one is chosen.
    const Configuration &picked = chosen.configuration;
    // With show-all on, the codec index counts in another list than the format's own, so
    // hardwareInterfaceAt would look up the wrong entry.
    if (chosen.usageError.isEmpty() && !isShowAllOn(picked)
        && hardwareInterfaceAt(picked.formatIndex, picked.videoCodecIndex) != HardwareInterface::None) {
        converter = withHardwareVerdicts(converter);
        // Chosen again from the same starting configuration, now with the verdicts, which may turn
        // the choice into a usage error. picked refers into chosen and so shows the new result
        // from here on.
        chosen = chooseConfiguration(request, start.configuration, converter);
    }
    // Tested after the second choice, so one test covers an error from either.
    if (!chosen.usageError.isEmpty())
        return usageError(chosen.usageError);
    if (presetName)
        return savePreset(*presetName, chosen.configuration);
    // Comes before the preview test: with both options given, the commands are shown and no
    // preview is written.
    if (request.has(CliOption::DryRun))
        return showDryRun(chosen.configuration, converter, request.files);
    if (previewText)
        return writePreviews(chosen.configuration, converter, inputFiles(request.files), previewLength);
    return convert(request, chosen.configuration, converter);
}
