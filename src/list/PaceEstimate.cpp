/*
 * Estimates from the latest sample alone, using the average since the start; earlier samples
 * matter only for telling when progress last grew.
 */
#include "list/PaceEstimate.h"

#include <cmath>

void PaceEstimate::add(std::optional<PaceSample> sample)
{
    latest = sample;
    if (!sample)
        return;
    if (sample->doneSeconds > lastDone)
        advancedAt = sample->elapsedSeconds;
    // Taken even when it is lower, so that growth is next measured from the new value.
    lastDone = sample->doneSeconds;
}

std::optional<double> PaceEstimate::speed() const
{
    if (!latest || latest->elapsedSeconds <= 0)
        return std::nullopt;
    return latest->doneSeconds / latest->elapsedSeconds;
}

std::optional<qint64> PaceEstimate::secondsLeft(double totalSeconds) const
{
    if (!latest)
        return std::nullopt;
    const auto [elapsed, done] = *latest;
    if (elapsed < settleSeconds || done <= 0 || done >= totalSeconds)
        return std::nullopt;
    if (elapsed - advancedAt >= stallSeconds)
        return std::nullopt;
    // With 30 of 120 seconds done after 12, this gives 90 * 12 / 30 = 36.
    const double left = (totalSeconds - done) * elapsed / done;
    // Written so that a result that is not a number fails it too.
    if (!(left <= double(longestEstimate)))
        return std::nullopt;
    return qint64(std::ceil(left));
}
