#include "engine/ConversionWorker.h"

#include "engine/CommandLineBuilder.h"
#include "engine/ConversionVerdict.h"
#include "engine/FailureWords.h"
#include "engine/ProgressParser.h"
#include "platform/ChildRunner.h"
#include "platform/ConverterProgram.h"
#include "text/OutputText.h"

namespace {

// Runs the row's child and reports its outcome; returns why it could not run, or
// nothing when it ran. completed tells whether the output is whole.
std::optional<QString> runConversion(const WorkerStart &start, std::stop_token stop, bool &completed)
{
    if (!fitsCommandLine(start.command))
        return QStringLiteral("The command line is too long: %1 characters, of which at most %2 fit.")
            .arg(start.command.text.size())
            .arg(commandLineCapacity - 1);

    const ConverterProgram program = findConverterProgram();
    if (program.path.isEmpty())
        return program.failure;

    ConversionHost *host = start.host;
    const RowTicket ticket = start.ticket;
    const quint32 durationSeconds = start.durationSeconds;
    const QString outputPath = start.command.outputPath;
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
    handlers.handleEnd = [=, &start, &completed, &outputEnd](QByteArrayView lastChunk, bool progressSeen, ChildExit exit) {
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
        completed = outcome.rowState == RowState::Completed;
        host->finishRow(ticket, outcome);
    };
    return runMonitoredChild(program.path, start.command.arguments, handlers, std::move(stop));
}

} // namespace

void convertRow(const WorkerStart &start, std::stop_token stop)
{
    bool completed = false;
    const std::optional<QString> failure = runConversion(start, std::move(stop), completed);
    if (failure)
        start.host->finishRow(start.ticket, failedConversion(*failure));
    // The output was made for this conversion alone; what did not finish is no file.
    if (!completed)
        removeReservedOutput(start.command.outputPath, start.outputIdentity);
    start.host->workerEnded(start.ticket);
}

std::jthread launchConversionWorker(WorkerStart start)
{
    return std::jthread([start = std::move(start)](std::stop_token stop) { convertRow(start, std::move(stop)); });
}
