#include "engine/run/ConverterRun.h"

#include "engine/command/CommandLineBuilder.h"
#include "engine/run/ConversionVerdict.h"
#include "engine/run/FailureWords.h"
#include "engine/run/PartFile.h"
#include "engine/run/ProgressParser.h"
#include "platform/ChildRunner.h"
#include "platform/ConverterProgram.h"
#include "text/OutputText.h"

namespace {

// Enough of the end of what ffmpeg printed for its last words and a summary of a filter's.
constexpr qsizetype keptOutputEnd = 4 * chunkCapacity;

// Why the command cannot run at all; nothing when it can, with the program in path.
std::optional<QString> runRefusal(const ConverterCommand &command, QString &path)
{
    if (std::optional<QString> refusal = commandLineRefusal(command))
        return refusal;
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
                                    const ConverterCommand &command, const PartFile *output, std::stop_token stop,
                                    std::optional<RunEnd> &ended)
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
        if (!output && outcome.rowState == RowState::Failed && exit.succeeded())
            outcome = {RowState::Completed, {}}; // a pass without a file may end before any progress line
        // ffmpeg ends with status 0 even when it could not write its output's end.
        if (output && outcome.rowState == RowState::Completed) {
            const std::optional<QString> missing =
                output->missingOutputText(lastWrittenKilobytes(outputEnd).value_or(0));
            if (missing)
                outcome = failedConversion(*missing + u'\n' + decodeOutputText(lastChunk));
        }
        if (outcome.rowState == RowState::Failed) {
            outcome.errorText = explainedFailure(outcome.errorText, outputEnd, outputPath);
            // ffmpeg names the part file by the descriptor it was handed; the user knows the output.
            if (output)
                outcome.errorText.replace(partFileArgument.toString(), outputPath);
        }
        ended = RunEnd {outcome, progressSeen, outputEnd};
    };
    return runMonitoredChild(program, command.arguments, handlers, std::move(stop), output ? output->descriptor() : -1);
}

std::optional<RunEnd> endOf(const std::optional<QString> &failure, std::optional<RunEnd> ended)
{
    if (failure)
        return RunEnd {failedConversion(*failure), false, {}};
    return ended;
}

} // namespace

std::optional<QString> commandLineRefusal(const ConverterCommand &command)
{
    if (fitsCommandLine(command))
        return std::nullopt;
    return QStringLiteral("The command line is too long: %1 characters, of which at most %2 fit.")
        .arg(command.text.size())
        .arg(commandLineCapacity - 1);
}

std::optional<RunEnd> runConversion(ConversionHost &host, RowTicket ticket, quint32 durationSeconds,
                                    const ConverterCommand &command, const PartFile &output, std::stop_token stop)
{
    std::optional<RunEnd> ended;
    const std::optional<QString> failure =
        runConverter(host, ticket, durationSeconds, command, &output, std::move(stop), ended);
    return endOf(failure, std::move(ended));
}

std::optional<RunEnd> runAuxiliaryPass(ConversionHost &host, RowTicket ticket, quint32 durationSeconds,
                                       const ConverterCommand &command, std::stop_token stop)
{
    std::optional<RunEnd> ended;
    const std::optional<QString> failure =
        runConverter(host, ticket, durationSeconds, command, nullptr, std::move(stop), ended);
    return endOf(failure, std::move(ended));
}
