#include "engine/batch/JobScheduler.h"

#include "engine/conversion/ConversionStart.h"
#include "engine/conversion/RowConversion.h"
#include "engine/batch/RunPlan.h"
#include "list/ConversionList.h"
#include "settings/Configuration.h"

JobScheduler::JobScheduler(ConversionList &list, const Configuration &configuration,
                           const ConverterCapabilities &converter, WorkerLauncher launchWorker, QObject *parent)
    : QObject(parent)
    , list(list)
    , configuration(configuration)
    , converter(converter)
    , launchWorker(std::move(launchWorker))
{
    // The list hears of each row event first, so that every later listener reads the row
    // as it now is.
    connect(this, &JobScheduler::rowStarted, &list, &ConversionList::startRow);
    connect(this, &JobScheduler::rowProgressed, &list, &ConversionList::showProgress);
    connect(this, &JobScheduler::rowFinished, &list, &ConversionList::finishRow);
    // A row that becomes Ready during a run is taken as soon as there is room.
    connect(&list, &ConversionList::rowExamined, this, [this] {
        if (currentRun)
            startQueuedRows();
    });
}

JobScheduler::~JobScheduler()
{
    stopAndWait();
}

void JobScheduler::startRun()
{
    currentRun = ++lastRunNumber;
    emit runStarted();
    startQueuedRows();
}

void JobScheduler::startQueuedRows()
{
    while (const std::optional<int> row = nextRowToStart(list.rows(), runningCount(), configuration.processLimit))
        startRow(list.rows().at(*row));
    if (isRunOver(list.rows(), runningCount()))
        endRun(RunEnd::Finished);
}

void JobScheduler::startRow(const ConversionRow &waiting)
{
    // Copied: the row events below change the row in place.
    const quint64 rowId = waiting.id;
    const Job rowSettings = rowJob(waiting, configuration);
    // The output's name is settled now, in list order, so that no later row takes it.
    const RowTicket ticket {rowId, *currentRun, lastWorkerNumber + 1};
    StartedConversion started =
        startConversion(prepareConversion(rowSettings, waiting, converter), this, ticket, launchWorker);
    emit rowStarted(rowId, started.outputPath, rowSettings, started.partPath);
    if (!started.worker) {
        emit rowFinished(rowId, failedConversion(started.failure));
        return;
    }
    workers.emplace(++lastWorkerNumber, std::move(*started.worker));
}

void JobScheduler::stopRun()
{
    endRun(RunEnd::Stopped);
}

void JobScheduler::endRun(RunEnd end)
{
    for (auto &[number, worker] : workers)
        worker.request_stop();
    if (!currentRun)
        return;
    currentRun.reset();
    // Rows still converting go back to Ready; their workers' reports are no longer heard.
    QList<quint64> stopped;
    for (int row = 0; row < list.rows().count(); ++row) {
        if (list.rows().at(row).rowState == RowState::Converting)
            stopped << list.rows().at(row).id;
    }
    for (quint64 id : stopped)
        list.makeReady(id);
    emit runEnded(end);
}

void JobScheduler::stopAndWait()
{
    stopRun();
    // Each thread ends as soon as its child is stopped and reaped.
    workers.clear();
}

bool JobScheduler::isCurrent(RowTicket ticket) const
{
    return currentRun == ticket.runNumber;
}

void JobScheduler::postChange(std::function<void()> change)
{
    QMetaObject::invokeMethod(this, std::move(change), Qt::QueuedConnection);
}

void JobScheduler::showProgress(RowTicket ticket, const ConversionProgress &progress)
{
    postChange([this, ticket, progress] {
        if (isCurrent(ticket))
            emit rowProgressed(ticket.rowId, progress);
    });
}

void JobScheduler::finishRow(RowTicket ticket, const ConversionOutcome &outcome)
{
    postChange([this, ticket, outcome] {
        if (isCurrent(ticket))
            emit rowFinished(ticket.rowId, outcome);
    });
}

void JobScheduler::workerEnded(RowTicket ticket)
{
    postChange([this, ticket] {
        // The thread has nothing left to do but return.
        workers.erase(ticket.workerNumber);
        if (currentRun)
            startQueuedRows();
    });
}
