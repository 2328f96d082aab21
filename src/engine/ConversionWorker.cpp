#include "engine/ConversionWorker.h"

#include "engine/CommandLineBuilder.h"
#include "engine/ConversionVerdict.h"
#include "engine/FailureWords.h"
#include "engine/ProgressParser.h"
#include "platform/ChildRunner.h"
#include "platform/ConverterProgram.h"
#include "text/OutputText.h"

namespace {

// How a child's run ended, when it was not stopped.
struct RunEnd
{
    ConversionOutcome outcome;
    bool progressSeen = false;
};

// Runs the command's child and reports its progress; returns why it could not run, or
// nothing when it ran. ended holds its outcome unless it was stopped.
std::optional<QString> runConversion(const WorkerStart &start, const ConverterCommand &command, std::stop_token stop,
                                     std::optional<RunEnd> &ended)
{
    if (!fitsCommandLine(command))
        return QStringLiteral("The command line is too long: %1 characters, of which at most %2 fit.")
            .arg(command.text.size())
            .arg(commandLineCapacity - 1);

    const ConverterProgram program = findConverterProgram();
    if (program.path.isEmpty())
        return program.failure;

    ConversionHost *host = start.host;
    const RowTicket ticket = start.ticket;
    const quint32 durationSeconds = start.durationSeconds;
    const QString outputPath = command.outputPath;
    // The end of what ffmpeg printed, where it names a stream that the container refused.
    QByteArray outputEnd;
    MonitoredHandlers handlers;
    handlers.handleChunk = [=, &outputEnd](QByteArrayView chunk) {
        outputEnd = outputEnd.append(chunk).right(2 * chunkCapacity);
        const std::optional<ConversionProgress> progress = parseProgressChunk(chunk, durationSeconds);
        if (progress)
            host->showProgress(ticket, *progress);
        return progress.has_value();
    };
    handlers.handleEnd = [=, &start, &ended, &outputEnd](QByteArrayView lastChunk, bool progressSeen, ChildExit exit) {
        ConversionOutcome outcome = finishConversion(lastChunk, progressSeen, exit);
        // ffmpeg ends with status 0 even when it could not write its output's end.
        if (outcome.rowState == RowState::Completed) {
            const std::optional<QString> missing =
                missingOutputText(outputPath, start.outputIdentity, lastWrittenKilobytes(outputEnd).value_or(0));
            if (missing)
                outcome = failedConversion(*missing + u'\n' + decodeOutputText(lastChunk));
        }
        if (outcome.rowState == RowState::Failed)
            outcome.errorText = explainedFailure(outcome.errorText, outputEnd, outputPath);
        ended = RunEnd {outcome, progressSeen};
    };
    return runMonitoredChild(program.path, command.arguments, handlers, std::move(stop));
}

// Runs the command, then the fallback when the command failed before its first progress;
// reports the outcome and returns whether the output is whole.
bool runWithFallback(const WorkerStart &start, std::stop_token stop)
{
    std::optional<RunEnd> ended;
    std::optional<QString> failure = runConversion(start, start.command, stop, ended);
    const bool fallsBack = !failure && ended && ended->outcome.rowState == RowState::Failed && !ended->progressSeen
        && start.fallback;
    if (fallsBack) {
        const QString hardwareError = ended->outcome.errorText;
        ended.reset();
        failure = runConversion(start, start.fallback->command, stop, ended);
        // Completed, the row tells what the hardware said; failed again, what the software said.
        if (ended) {
            const bool completed = ended->outcome.rowState == RowState::Completed;
            const QString said = completed ? hardwareError : ended->outcome.errorText;
            ended->outcome.errorText = QStringLiteral("%1\n\n%2").arg(start.fallback->note, said);
        }
    }
    if (ended && ended->outcome.rowState == RowState::Completed && !start.completionNote.isEmpty())
        ended->outcome.errorText = QStringList {start.completionNote, ended->outcome.errorText}.join(u"\n\n").trimmed();
    if (failure)
        start.host->finishRow(start.ticket, failedConversion(*failure));
    else if (ended)
        start.host->finishRow(start.ticket, ended->outcome);
    return !failure && ended && ended->outcome.rowState == RowState::Completed;
}

} // namespace

void convertRow(const WorkerStart &start, std::stop_token stop)
{
    const bool completed = runWithFallback(start, std::move(stop));
    // The output was made for this conversion alone; what did not finish is no file.
    if (!completed)
        removeReservedOutput(start.command.outputPath, start.outputIdentity);
    start.host->workerEnded(start.ticket);
}

std::jthread launchConversionWorker(WorkerStart start)
{
    return std::jthread([start = std::move(start)](std::stop_token stop) { convertRow(start, std::move(stop)); });
}
