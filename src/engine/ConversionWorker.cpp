#include "engine/ConversionWorker.h"

#include "engine/ChildRunner.h"
#include "engine/CommandLineBuilder.h"
#include "platform/ConverterProgram.h"

#include <system_error>
#include <thread>

namespace {

// Runs the row's child; returns why it could not run, or nothing when it ran.
std::optional<QString> runConversion(const WorkerStart &start)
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
    MonitoredHandlers handlers;
    handlers.handleChunk = [=](QByteArrayView chunk) {
        const std::optional<ProgressReport> progress = parseProgressChunk(chunk, durationSeconds);
        if (progress)
            host->showProgress(ticket, progress->newSizeText, progress->percent);
        return progress.has_value();
    };
    handlers.handleEnd = [=](QByteArrayView lastChunk, bool progressSeen) {
        host->finishRow(ticket, finishConversion(lastChunk, progressSeen));
    };
    handlers.isCancelled = [=] { return host->isRunOver(ticket.runNumber); };
    return runMonitoredChild(program.path, start.command.arguments, handlers);
}

} // namespace

void conversionWorker(WorkerStart start)
{
    const std::optional<QString> failure = runConversion(start);
    if (failure)
        start.host->finishRow(start.ticket, failedConversion(*failure));
    start.host->workerEnded();
}

bool startConversionWorker(WorkerStart start)
{
    try {
        std::thread(conversionWorker, std::move(start)).detach();
        return true;
    } catch (const std::system_error &) {
        return false;
    }
}
