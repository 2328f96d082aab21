#include "engine/BatchWatcher.h"

#include "list/ConversionList.h"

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
    watching = true;
    tally = {};
    pace = {};
    clock.start();
    tick.start();
    emit runStarted();
    tellProgress();
}

void BatchWatcher::stopWatching(JobScheduler::RunEnd end)
{
    if (!watching)
        return;
    // The last rows' ends have not been told yet when the run ends by itself.
    if (end == JobScheduler::RunEnd::Finished)
        tellProgress();
    watching = false;
    tick.stop();
    emit runEnded(end, tally);
}

void BatchWatcher::countFinishedRow(quint64 rowId)
{
    if (!watching)
        return;
    tally.count(list.rows().at(list.rowWithId(rowId)));
    scheduleTelling();
}

void BatchWatcher::scheduleTelling()
{
    if (!watching || tellingScheduled)
        return;
    tellingScheduled = true;
    QMetaObject::invokeMethod(this, [this] {
        tellingScheduled = false;
        if (watching)
            tellProgress();
    }, Qt::QueuedConnection);
}

void BatchWatcher::tellProgress()
{
    const double elapsedSeconds = double(clock.elapsed()) / 1000.0;
    pace.add(PaceSample {elapsedSeconds, convertedMediaSeconds(list.rows(), tally)});
    emit progressChanged(batchProgress(list.rows(), tally, pace));
}
