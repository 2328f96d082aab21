/*
 * Looks through the list on a timer that runs between the scheduler's runStarted and runEnded
 * signals, and marks and announces each Converting row whose last progress is at least the stall
 * time old.
 */
#include "engine/batch/StallWatch.h"

#include "engine/batch/JobScheduler.h"
#include "list/ConversionList.h"

#include <QDateTime>

namespace {

// A stall shows within a sixth of the stall time after it began.
constexpr int looksPerStallTime = 6;

} // namespace

StallWatch::StallWatch(const JobScheduler &scheduler, ConversionList &list, std::chrono::milliseconds stallTime,
                       QObject *parent)
    : QObject(parent)
    , list(list)
    , stallTime(stallTime)
{
    // The usual 30 s give a look every 5 s, so a stall is marked roughly 30 to 35 s after the last
    // progress.
    timer.setInterval(stallTime / looksPerStallTime);
    connect(&timer, &QTimer::timeout, this, &StallWatch::markStalledRows);
    connect(&scheduler, &JobScheduler::runStarted, &timer, qOverload<>(&QTimer::start));
    connect(&scheduler, &JobScheduler::runEnded, &timer, &QTimer::stop);
}

void StallWatch::markStalledRows()
{
    const QDateTime now = QDateTime::currentDateTime();
    for (int row = 0; row < list.rows().count(); ++row) {
        // Copied: marking it changes the row in place.
        const ConversionRow watched = list.rows().at(row);
        // Without the test of stalled, rowStalled would be emitted again for the same row at each
        // look.
        if (watched.rowState == RowState::Converting && !watched.stalled
            && watched.progressAt.msecsTo(now) >= stallTime.count())
        {
            list.markStalled(watched.id);
            emit rowStalled(watched.id);
        }
    }
}
