#include "engine/ConverterRun.h"

#include "engine/CommandLineBuilder.h"
#include "engine/ConversionVerdict.h"
#include "engine/FailureWords.h"
#include "engine/ProgressParser.h"
#include "platform/ChildRunner.h"
#include "platform/ConverterProgram.h"
#include "text/OutputText.h"

namespace {

// Enough of the end of what ffmpeg printed for its last words and a summary of a filter's.
constexpr qsizetype keptOutputEnd = 4 * chunkCapacity;

// Why the command cannot run at all; nothing when it can, with the program in path.
std::optional<QString> runRefusal(const ConverterCommand &command, QString &path)
{
    if (!fitsCommandLine(command))
        return QStringLiteral("The command line is too long: %1 characters, of which at most %2 fit.")
            .arg(command.text.size())
            .arg(commandLineCapacity - 1);
    const ConverterProgram program = findConverterProgram();
    if (program.path.isEmpty())
        return program.failure;
    path = program.path;
    return std::nullopt;
}

// Runs the command's child and reports its progress; ended holds how it ended, and the
// outcome judges whether the output is whole, unless the run was stopped. Returns why it
// could not run, or nothing when it ran.
std::optional<QString> runConverter(ConversionHost &host, RowTicket ticket, quint32 durationSeconds,
                                    const ConverterCommand &command, std::optional<FileIdentity> outputIdentity,
                                    std::stop_token stop, std::optional<RunEnd> &ended)
{
    QString program;
    if (std::optional<QString> refusal = runRefusal(command, program))
        return refusal;
    const QString outputPath = command.outputPath;
    QByteArray outputEnd;
    MonitoredHandlers handlers;
    handlers.handleChunk = [&](QByteArrayView chunk) {
        outputEnd = outputEnd.append(chunk).right(keptOutputEnd);
        const std::optional<ConversionProgress> progress = parseProgressChunk(chunk, durationSeconds);
        if (progress)
            host.showProgress(ticket, *progress);
        return progress.has_value();
    };
    handlers.handleEnd = [&](QByteArrayView lastChunk, bool progressSeen, ChildExit exit) {
        ConversionOutcome outcome = finishConversion(lastChunk, progressSeen, exit);
        if (!outputIdentity && outcome.rowState == RowState::Failed && exit.succeeded())
            outcome = {RowState::Completed, {}}; // a pass without a file may end before any progress line
        // ffmpeg ends with status 0 even when it could not write its output's end.
        if (outputIdentity && outcome.rowState == RowState::Completed) {
            const std::optional<QString> missing =
                missingOutputText(outputPath, *outputIdentity, lastWrittenKilobytes(outputEnd).value_or(0));
            if (missing)
                outcome = failedConversion(*missing + u'\n' + decodeOutputText(lastChunk));
        }
        if (outcome.rowState == RowState::Failed)
            outcome.errorText = explainedFailure(outcome.errorText, outputEnd, outputPath);
        ended = RunEnd {outcome, progressSeen, outputEnd};
    };
    return runMonitoredChild(program, command.arguments, handlers, std::move(stop));
}

std::optional<RunEnd> endOf(const std::optional<QString> &failure, std::optional<RunEnd> ended)
{
    if (failure)
        return RunEnd {failedConversion(*failure), false, {}};
    return ended;
}

} // namespace

std::optional<RunEnd> runConversionWithFallback(const WorkerStart &start, std::stop_token stop)
{
    std::optional<RunEnd> ended;
    std::optional<QString> failure = runConverter(*start.host, start.ticket, start.durationSeconds, start.command,
                                                  start.outputIdentity, stop, ended);
    const bool fallsBack = !failure && ended && ended->outcome.rowState == RowState::Failed && !ended->progressSeen
        && start.fallback;
    if (fallsBack) {
        const QString hardwareError = ended->outcome.errorText;
        ended.reset();
        failure = runConverter(*start.host, start.ticket, start.durationSeconds, start.fallback->command,
                               start.outputIdentity, stop, ended);
        // Completed, the row tells what the hardware said; failed again, what the software said.
        if (ended) {
            const bool completed = ended->outcome.rowState == RowState::Completed;
            const QString said = completed ? hardwareError : ended->outcome.errorText;
            ended->outcome.errorText = QStringLiteral("%1\n\n%2").arg(start.fallback->note, said);
        }
    }
    return endOf(failure, std::move(ended));
}

std::optional<RunEnd> runAuxiliaryPass(ConversionHost &host, RowTicket ticket, quint32 durationSeconds,
                                       const ConverterCommand &command, std::stop_token stop)
{
    std::optional<RunEnd> ended;
    const std::optional<QString> failure =
        runConverter(host, ticket, durationSeconds, command, std::nullopt, std::move(stop), ended);
    return endOf(failure, std::move(ended));
}
