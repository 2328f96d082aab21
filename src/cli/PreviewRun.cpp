/*
 * Makes one sample after another, each on a conversion worker's thread while a local event loop
 * waits. The worker reports through SampleHost: finishRow stores the outcome, workerEnded quits
 * the loop, and the thread is joined before the outcome is used. A termination signal asks the
 * worker to stop and ends the whole series, whereas a failed sample is printed and the next file
 * still gets its turn.
 */
#include "cli/PreviewRun.h"

#include "cli/ConsoleOutput.h"
#include "cli/ExitStatus.h"
#include "engine/conversion/ConversionStart.h"
#include "engine/conversion/PreviewSample.h"
#include "list/FileProbe.h"
#include "platform/TerminationSignals.h"
#include "settings/Configuration.h"

#include <QEventLoop>

#include <mutex>

namespace {

// Keeps the one sample's outcome, and ends the waiting loop once its worker has ended.
class SampleHost final : public ConversionHost
{
public:
    explicit SampleHost(QEventLoop &loop)
        : loop(loop)
    {
    }

    void showProgress(RowTicket, const ConversionProgress &) override {}
    void finishRow(RowTicket, const ConversionOutcome &finished) override
    {
        const std::lock_guard lock(mutex);
        outcome = finished;
    }
    // Queued, so that quit runs in the loop's own thread, and so that a worker ending before exec
    // has begun still ends the loop: the posted call is handled once it runs. A direct quit at
    // that moment would be lost.
    void workerEnded(RowTicket) override { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); }

    std::optional<ConversionOutcome> takeOutcome()
    {
        const std::lock_guard lock(mutex);
        return outcome;
    }

private:
    QEventLoop &loop;
    std::mutex mutex;
    std::optional<ConversionOutcome> outcome;
};

// A sample written, or why none was; neither when it was stopped.
struct Sample
{
    QString path;
    QString failure;
};

Sample writeSample(const PreparedConversion &prepared, bool &interrupted)
{
    QEventLoop loop;
    SampleHost host(loop);
    StartedConversion started = startConversion(prepared, &host, {}, launchConversionWorker);
    // Without a worker nothing would quit the loop, so this must return before exec.
    if (!started.worker)
        return {{}, started.failure};
    std::jthread &worker = *started.worker;
    const TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &loop, [&] {
        interrupted = true;
        // Only a request: the loop goes on until the worker has reported its end.
        worker.request_stop();
    });
    loop.exec();
    worker.join();
    const std::optional<ConversionOutcome> outcome = host.takeOutcome();
    if (!outcome)
        return {};
    if (outcome->rowState != RowState::Completed)
        return {{}, outcome->errorText};
    return {outcome->outputPath, {}};
}

} // namespace

int writePreviews(const Configuration &configuration, const ConverterCapabilities &converter,
                  const QList<NamedFile> &files, qint64 lengthMicroseconds)
{
    int status = allConvertedStatus;
    bool interrupted = false;
    for (const NamedFile &file : files) {
        const ConversionRow row = file.refusal.isEmpty() ? probedRow(file.displayName, file.path)
                                                         : refusedRow(file.displayName, file.path, file.refusal);
        PreparedConversion prepared;
        // A failed probe uses the same field as a refused preparation, so both take the same way
        // through writeSample.
        if (row.rowState == RowState::Failed)
            prepared.refusal = row.errorText;
        else
            prepared = preparePreview(rowJob(row, configuration), row, converter, configuration.outputFolder,
                                      lengthMicroseconds);
        const Sample sample = writeSample(prepared, interrupted);
        // Tested before the sample is looked at: an interrupt returns 130 even if earlier files
        // failed, and the remaining files are not begun.
        if (interrupted)
            return interruptedStatus;
        if (!sample.path.isEmpty()) {
            writeLine(stdout, sample.path);
            continue;
        }
        status = someFailedStatus;
        writeLine(stderr, QStringLiteral("%1: %2").arg(file.displayName, sample.failure));
    }
    return status;
}
