#pragma once

#include "cli/RunReport.h"

#include <QObject>

class ConversionList;
class JobScheduler;

// Turns the scheduler's row events into a report's events: a row that starts converting,
// its progress, its end; and a file whose probe found it could not be described. It also
// keeps the tally of the files that ended.
class RowEvents final : public QObject
{
    Q_OBJECT

public:
    RowEvents(const JobScheduler &scheduler, const ConversionList &list, RunReport &report, QObject *parent = nullptr);

    const BatchTally &tally() const { return endedFiles; }

private:
    void rowEnded(quint64 rowId);

    const ConversionList &list;
    RunReport &report;
    BatchTally endedFiles;
};
