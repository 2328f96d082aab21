#pragma once

#include "engine/ProgressParser.h"

#include <QString>
#include <QtGlobal>

// Which row a worker converts, for which conversion run. Every run of the scheduler has
// a number of its own, so a worker of a run that is over can be told apart from a worker
// of the current run, even when both name the same row.
struct RowTicket
{
    int row = -1;
    quint64 runNumber = 0;
};

// What a conversion worker reports to, from its own thread. The rows belong to the
// user-interface thread: an implementation carries each change there and returns when it
// is done. It applies a change only while the ticket's run is still the current run;
// once that run is over the row may have been put back to Ready, started again or moved,
// and is no longer the worker's.
class ConversionHost
{
public:
    virtual ~ConversionHost() = default;

    // The cancel test, asked after every read of the child's output: true once the
    // run is over (cancelled, or ended and perhaps followed by another). Thread-safe.
    virtual bool isRunOver(quint64 runNumber) const = 0;

    virtual void showProgress(RowTicket ticket, const QString &newSizeText, int percent) = 0;
    virtual void finishRow(RowTicket ticket, const ConversionOutcome &outcome) = 0;

    // The worker's last call: one conversion fewer is running.
    virtual void workerEnded() = 0;
};
