#include "engine/JobScheduler.h"

#include "engine/CommandLineBuilder.h"
#include "engine/CommandRendering.h"
#include "engine/ConverterAdaptation.h"
#include "engine/OutputFile.h"
#include "engine/RunPlan.h"
#include "list/ConversionList.h"
#include "list/MediaProbe.h"
#include "settings/Configuration.h"

#include <QDir>
#include <QFile>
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
    // A row that becomes Ready during a run is taken as soon as there is room.
    connect(&list, &ConversionList::rowExamined, this, [this] {
        if (this->list.isRunActive())
            startQueuedRows();
    });
}

JobScheduler::~JobScheduler()
{
    stopAndWait();
}

bool JobScheduler::isRunActive() const
{
    return list.isRunActive();
}

void JobScheduler::startRun()
{
    ++runNumber;
    list.beginRun();
    emit runStarted();
    startQueuedRows();
}

void JobScheduler::startQueuedRows()
{
    while (const std::optional<int> row = nextRowToStart(list.rows(), runningCount(), configuration.processLimit))
        startRow(*row);
    if (isRunOver(list.rows(), runningCount()))
        endRun(RunEnd::Finished);
}

void JobScheduler::startRow(int row)
{
    const ConversionRow &waiting = list.rows().at(row);
    StructuredCommand composed = buildCommandLine(configuration, waiting.inputPath, waiting.outputSubfolder);
    composed.inputFormat = waiting.media.container;
    ConverterAdaptation fitted = adaptToConverter(composed, converter, describesAudio(waiting.mediaInfo));
    const quint32 durationSeconds = waiting.durationSeconds;
    if (!fitted.refusal.isEmpty()) {
        list.startRow(row, composed.outputPath);
        list.finishRow(row, failedConversion(fitted.refusal));
        return;
    }
    // A folder added whole is mirrored below the output folder, which must be there
    // already: a missing one (an unplugged drive, say) is not made anew.
    if (!waiting.outputSubfolder.isEmpty() && QFileInfo(configuration.outputFolder).isDir())
        QDir(configuration.outputFolder).mkpath(waiting.outputSubfolder);
    // The output's name is settled now, in list order, and the file made, so that no
    // later row and no other program can take it.
    const ReservedOutput output = reserveOutputFile(composed.outputPath);
    list.startRow(row, output.path.isEmpty() ? composed.outputPath : output.path);
    if (output.path.isEmpty()) {
        list.finishRow(row, failedConversion(output.failure));
        return;
    }
    composed.outputPath = fitted.command.outputPath = output.path;
    const RowTicket ticket {row, runNumber, ++lastWorkerNumber};
    // The text stays the line the builder composed; only what runs is fitted.
    WorkerStart start {this, ticket, renderCommand(composed, fitted.command), durationSeconds};
    try {
        workers.emplace(ticket.workerNumber, launchWorker(std::move(start)));
    } catch (const std::system_error &) {
        QFile::remove(output.path);
        list.finishRow(row, failedConversion(QStringLiteral("The conversion could not be started: no worker "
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
    if (!list.isRunActive())
        return;
    list.endRun();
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
    return list.isRunActive() && ticket.runNumber == runNumber;
}

void JobScheduler::postChange(std::function<void()> change)
{
    QMetaObject::invokeMethod(this, std::move(change), Qt::QueuedConnection);
}

void JobScheduler::showProgress(RowTicket ticket, const ConversionProgress &progress)
{
    postChange([this, ticket, progress] {
        if (isCurrent(ticket))
            list.showProgress(ticket.row, progress);
    });
}

void JobScheduler::finishRow(RowTicket ticket, const ConversionOutcome &outcome)
{
    postChange([this, ticket, outcome] {
        if (isCurrent(ticket))
            list.finishRow(ticket.row, outcome);
    });
}

void JobScheduler::workerEnded(RowTicket ticket)
{
    postChange([this, ticket] {
        // The thread has nothing left to do but return.
        workers.erase(ticket.workerNumber);
        if (list.isRunActive())
            startQueuedRows();
    });
}
