#include "engine/JobScheduler.h"

#include "engine/CommandLineBuilder.h"
#include "engine/OutputFile.h"
#include "engine/OutputNaming.h"
#include "engine/RowConversion.h"
#include "engine/RunPlan.h"
#include "list/ConversionList.h"
#include "settings/Configuration.h"

#include <QDir>
#include <QFileInfo>

#include <system_error>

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
        if (runActive)
            startQueuedRows();
    });
}

JobScheduler::~JobScheduler()
{
    stopAndWait();
}

void JobScheduler::startRun()
{
    ++runNumber;
    runActive = true;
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
    const PreparedConversion prepared = prepareConversion(rowSettings, waiting, converter);
    const Job &job = prepared.job;
    if (!prepared.refusal.isEmpty()) {
        emit rowStarted(rowId, prepared.composed.outputPath, rowSettings);
        emit rowFinished(rowId, failedConversion(prepared.refusal));
        return;
    }
    // A folder added whole is mirrored below the output folder, and a name pattern makes
    // its own folders there; the output folder must be there already: a missing one (an
    // unplugged drive, say) is not made anew.
    const QString outputName = makeOutputName(job, waiting.media);
    const QString subfolder = outputName.first(qMax(0, outputName.lastIndexOf(u'/')));
    if (!subfolder.isEmpty()) {
        if (const auto linked = linkedSubfolderText(job.outputFolder, subfolder)) {
            emit rowStarted(rowId, prepared.composed.outputPath, rowSettings);
            emit rowFinished(rowId, failedConversion(*linked));
            return;
        }
        if (QFileInfo(job.outputFolder).isDir())
            QDir(job.outputFolder).mkpath(subfolder);
    }
    // The output's name is settled now, in list order, and the file made, so that no
    // later row and no other program can take it.
    const ReservedOutput output = reserveOutputFile(prepared.composed.outputPath);
    emit rowStarted(rowId, output.path.isEmpty() ? prepared.composed.outputPath : output.path, rowSettings);
    if (output.path.isEmpty()) {
        emit rowFinished(rowId, failedConversion(output.failure));
        return;
    }
    const RowTicket ticket {rowId, runNumber, ++lastWorkerNumber};
    WorkerStart start = workerStart(prepared, this, ticket, output, converter);
    try {
        workers.emplace(ticket.workerNumber, launchWorker(std::move(start)));
    } catch (const std::system_error &) {
        removeReservedOutput(output.path, output.identity);
        emit rowFinished(rowId, failedConversion(QStringLiteral("The conversion could not be started: no worker "
                                                            "thread could be created.")));
    }
}

void JobScheduler::stopRun()
{
    endRun(RunEnd::Stopped);
}

void JobScheduler::endRun(RunEnd end)
{
    for (auto &[number, worker] : workers)
        worker.request_stop();
    if (!runActive)
        return;
    runActive = false;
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
    return runActive && ticket.runNumber == runNumber;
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
        if (runActive)
            startQueuedRows();
    });
}
