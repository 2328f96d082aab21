#pragma once

#include "engine/batch/BatchProgress.h"
#include "engine/batch/JobScheduler.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <optional>

class ConversionList;

// Follows the scheduler's runs and the list's rows, and tells where each run stands:
// what it has finished and how far the whole of it has come. Everything happens on the
// user-interface thread. Files that finish, come or go are told at once (the changes of one
// turn of the event loop as one); the progress within files once a second, with the run's
// clock, so that the time left goes on as the clock does.
class BatchWatcher final : public QObject
{
    Q_OBJECT

public:
    BatchWatcher(const JobScheduler &scheduler, const ConversionList &list, QObject *parent = nullptr);

signals:
    void runStarted();
    void progressChanged(const BatchProgress &progress);
    // After the run's last progress; tally: what it has finished.
    void runEnded(JobScheduler::RunEnd end, const BatchTally &tally);

private:
    void startWatching();
    void stopWatching(JobScheduler::RunEnd end);
    void countFinishedRow(quint64 rowId);
    // Tells the run's progress after the current turn of the event loop.
    void scheduleTelling();
    // While a run is watched.
    void tellProgress();

    // Where the run being watched stands; there is one exactly while a run is watched.
    struct WatchedRun
    {
        BatchTally tally;
        PaceEstimate pace;
        QElapsedTimer clock;
    };

    const ConversionList &list;
    std::optional<WatchedRun> run;
    bool tellingScheduled = false;
    QTimer tick;
};
