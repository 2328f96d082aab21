#pragma once

#include "list/ConversionRow.h"

#include <QtGlobal>

// Which row a worker converts, by the row's id (its place in the list may change while it
// converts), for which conversion run, and which worker it is. Every run of the scheduler
// has a number of its own, so a worker of a run that is over can be told apart from a
// worker of the current run, even when both name the same row.
struct RowTicket
{
    quint64 rowId = 0;
    quint64 runNumber = 0;
    quint64 workerNumber = 0;
};

// What a conversion worker reports to, from its own thread. The rows belong to the
// user-interface thread: an implementation carries each change there, in the order
// reported, and applies it only while the ticket's run is still the current run; once
// that run is over the row may have been put back to Ready or started again, and is no
// longer the worker's.
class ConversionHost
{
public:
    virtual ~ConversionHost() = default;

    virtual void showProgress(RowTicket ticket, const ConversionProgress &progress) = 0;
    virtual void finishRow(RowTicket ticket, const ConversionOutcome &outcome) = 0;
    // The worker's last call: its thread ends right after it.
    virtual void workerEnded(RowTicket ticket) = 0;
};
