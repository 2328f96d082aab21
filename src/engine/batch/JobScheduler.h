#pragma once

#include "engine/run/ConversionHost.h"
#include "engine/conversion/ConversionWorker.h"

#include <QObject>

#include <functional>
#include <map>
#include <optional>
#include <thread>

class ConversionList;
struct Configuration;
struct ConverterCapabilities;

// Conversion runs. A run starts the Ready rows from the top of the list, each in a worker
// thread of its own, while fewer than the process limit run; the next row starts the
// moment a worker ends or a row being examined becomes Ready, and the run ends the
// moment nothing runs and no row is left that could yet start, or when it is stopped.
// Whether a run is on is known here alone.
//
// Workers report here from their own threads; each change is carried to the
// user-interface thread in the order reported and, only while the worker's run is still
// the current one, told as a row event by the row's id: the list applies it first, then
// whoever else listens (the batch watcher, the terminal reports).
// The scheduler owns every worker thread: stopping a run stops every child at once, and
// no worker outlives the scheduler.
class JobScheduler final : public QObject, public ConversionHost
{
    Q_OBJECT

public:
    using WorkerLauncher = ::WorkerLauncher;

    // How a run ended: by itself, once nothing was left to convert, or stopped by the
    // user (Cancel, closing the window).
    enum class RunEnd { Finished, Stopped };
    Q_ENUM(RunEnd)

    // configuration: the choices each row without settings of its own is converted with,
    // read as they stand when the row starts. converter: what the installed ffmpeg can do; each row's command is
    // fitted to it, and a row that cannot work with it ends "Error" before any child starts.
    JobScheduler(ConversionList &list, const Configuration &configuration, const ConverterCapabilities &converter,
                 WorkerLauncher launchWorker = launchConversionWorker, QObject *parent = nullptr);
    // Stops every child and waits for every worker.
    ~JobScheduler() override;

    void startRun();
    // Ends the run: every running child is stopped at once, and the rows still
    // converting go back to Ready.
    void stopRun();
    // Ends the run and waits until every worker has ended and every child is reaped.
    void stopAndWait();

    bool isRunActive() const { return currentRun.has_value(); }
    // Workers started and not yet ended, of whichever run.
    int runningCount() const { return int(workers.size()); }

    void showProgress(RowTicket ticket, const ConversionProgress &progress) override;
    void finishRow(RowTicket ticket, const ConversionOutcome &outcome) override;
    void workerEnded(RowTicket ticket) override;

signals:
    void runStarted();
    void runEnded(JobScheduler::RunEnd end);
    // The row events of the current run. A row that cannot start (its output cannot be
    // made, the installed ffmpeg cannot do what it asks) starts and finishes at once. A row
    // starts with the settings it converts with, its own or the panel's of that moment,
    // the final name of its output and the part file it is written into meanwhile.
    void rowStarted(quint64 rowId, const QString &outputPath, const Job &job, const QString &partPath);
    void rowProgressed(quint64 rowId, const ConversionProgress &progress);
    void rowFinished(quint64 rowId, const ConversionOutcome &outcome);

private:
    void startQueuedRows();
    void endRun(RunEnd end);
    void startRow(const ConversionRow &waiting);
    bool isCurrent(RowTicket ticket) const;
    // Runs the change on the user-interface thread, after the changes reported before it.
    void postChange(std::function<void()> change);

    ConversionList &list;
    const Configuration &configuration;
    const ConverterCapabilities &converter;
    WorkerLauncher launchWorker;
    std::map<quint64, std::jthread> workers;
    // The number of the run that is on; none between runs.
    std::optional<quint64> currentRun;
    quint64 lastRunNumber = 0;
    quint64 lastWorkerNumber = 0;
};
