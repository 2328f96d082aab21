#include "engine/batch/BatchWatcher.h"

#include "list/ConversionList.h"

#include <utility>

namespace {

constexpr int tickMilliseconds = 1000;

} // namespace

BatchWatcher::BatchWatcher(const JobScheduler &scheduler, const ConversionList &list, QObject *parent)
    : QObject(parent), list(list)
{
    tick.setInterval(tickMilliseconds);
    connect(&tick, &QTimer::timeout, this, &BatchWatcher::tellProgress);
    connect(&scheduler, &JobScheduler::runStarted, this, &BatchWatcher::startWatching);
    connect(&scheduler, &JobScheduler::runEnded, this, &BatchWatcher::stopWatching);
    connect(&scheduler, &JobScheduler::rowFinished, this, &BatchWatcher::countFinishedRow);
    // Rows added or removed during the run: the run's files and durations change. Progress
    // within the files waits for the tick: ffmpeg reports twice a second for each file,
    // and a title and a taskbar redrawn for each report would cost more than they show.
    connect(&list, &QAbstractItemModel::rowsInserted, this, &BatchWatcher::scheduleTelling);
    connect(&list, &QAbstractItemModel::rowsRemoved, this, &BatchWatcher::scheduleTelling);
}

void BatchWatcher::startWatching()
{
    run.emplace();
    run->clock.start();
    tick.start();
    emit runStarted();
    tellProgress();
}

void BatchWatcher::stopWatching(JobScheduler::RunEnd end)
{
    if (!run)
        return;
    // The last rows' ends have not been told yet when the run ends by itself.
    if (end == JobScheduler::RunEnd::Finished)
        tellProgress();
    const WatchedRun ended = *std::exchange(run, std::nullopt);
    tick.stop();
    emit runEnded(end, ended.tally);
}

void BatchWatcher::countFinishedRow(quint64 rowId)
{
    if (!run)
        return;
    run->tally.count(list.rows().at(list.rowWithId(rowId)));
    scheduleTelling();
}

void BatchWatcher::scheduleTelling()
{
    if (!run || tellingScheduled)
        return;
    tellingScheduled = true;
    QMetaObject::invokeMethod(this, [this] {
        tellingScheduled = false;
        if (run)
            tellProgress();
    }, Qt::QueuedConnection);
}

void BatchWatcher::tellProgress()
{
    const double elapsedSeconds = double(run->clock.elapsed()) / 1000.0;
    run->pace.add(PaceSample {elapsedSeconds, convertedMediaSeconds(list.rows(), run->tally)});
    emit progressChanged(batchProgress(list.rows(), run->tally, run->pace));
}
