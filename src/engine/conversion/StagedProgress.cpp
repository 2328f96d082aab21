/*
 * Rescales each run's percentage by its stage's weight before handing it to the host; the other
 * calls pass straight through. Progress counts for nothing until beginStage has set a weight.
 */
#include "engine/conversion/StagedProgress.h"

#include <algorithm>

StagedProgress::StagedProgress(ConversionHost &host, quint32 durationSeconds, double totalWeight)
    : host(host)
    , durationSeconds(durationSeconds)
    , totalWeight(totalWeight)
{
}

void StagedProgress::beginStage(double weight)
{
    doneWeight += stageWeight;
    stageWeight = weight;
}

void StagedProgress::addWeight(double weight)
{
    // The share can drop: 2 of 2 done becomes 2 of 3.
    totalWeight += weight;
}

void StagedProgress::showProgress(RowTicket ticket, const ConversionProgress &progress)
{
    const double stageShare = std::clamp(progress.percent / 100.0, 0.0, 1.0);
    // With weights 1 and 3 of 4, the second stage at 50% gives (1 + 1.5) / 4 = 0.625, shown as 62.
    const double share = totalWeight > 0 ? (doneWeight + stageWeight * stageShare) / totalWeight : 0;
    ConversionProgress whole = progress;
    whole.percent = int(share * 100.0);
    if (progress.pace) {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
        whole.pace = PaceSample {elapsed.count(), share * durationSeconds};
    }
    host.showProgress(ticket, whole);
}

void StagedProgress::finishRow(RowTicket ticket, const ConversionOutcome &outcome)
{
    host.finishRow(ticket, outcome);
}

void StagedProgress::workerEnded(RowTicket ticket)
{
    host.workerEnded(ticket);
}
