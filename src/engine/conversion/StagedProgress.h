#pragma once

#include "engine/run/ConversionHost.h"

#include <chrono>

// One bar and one time left for a conversion of several runs of ffmpeg. Each run is a
// stage with a weight (what share of the whole it takes, roughly); the progress a run
// reports of itself is carried to the host as progress of the whole, and the pace as the
// time since the first stage began against the share of the whole done by then.
class StagedProgress : public ConversionHost
{
public:
    StagedProgress(ConversionHost &host, quint32 durationSeconds, double totalWeight);

    // The next stage begins: the one before counts as done.
    void beginStage(double weight);
    // More work than planned (a second try): the whole grows by this weight.
    void addWeight(double weight);

    void showProgress(RowTicket ticket, const ConversionProgress &progress) override;
    void finishRow(RowTicket ticket, const ConversionOutcome &outcome) override;
    void workerEnded(RowTicket ticket) override;

private:
    ConversionHost &host;
    quint32 durationSeconds;
    double totalWeight;
    double doneWeight = 0;
    double stageWeight = 0;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};
