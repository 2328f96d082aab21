#pragma once

#include "cli/RunReport.h"

#include <QObject>

#include <vector>

class ConversionList;

// Turns the changes of the list's rows into a report's events: a row that starts
// converting, its progress, its end, and a file whose probe failed. It also keeps the
// tally of the files that ended.
class RowEvents final : public QObject
{
    Q_OBJECT

public:
    RowEvents(const ConversionList &list, RunReport &report, QObject *parent = nullptr);

    const BatchTally &tally() const { return endedFiles; }

private:
    struct Seen
    {
        RowState state = RowState::Examining;
        int percent = 0;
        int newSizeMegabytes = 0;
        bool stalled = false;
    };

    void rowsChanged(int first, int last);

    const ConversionList &list;
    RunReport &report;
    std::vector<Seen> seen;
    BatchTally endedFiles;
};
