#include "cli/RowEvents.h"

#include "list/ConversionList.h"

RowEvents::RowEvents(const ConversionList &list, RunReport &report, QObject *parent)
    : QObject(parent)
    , list(list)
    , report(report)
{
    connect(&list, &ConversionList::rowsInserted, this,
            [this] { seen.resize(std::size_t(this->list.rows().count())); });
    connect(&list, &ConversionList::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                rowsChanged(topLeft.row(), bottomRight.row());
            });
}

void RowEvents::rowsChanged(int first, int last)
{
    for (int index = first; index <= last && index < int(seen.size()); ++index) {
        const ConversionRow &row = list.rows().at(index);
        const Seen now {row.rowState, row.percent, int(row.newSizeKilobytes.value_or(0) / 1024), row.stalled};
        Seen &before = seen[std::size_t(index)];
        if (now.state == RowState::Converting && before.state != RowState::Converting)
            report.started(index, row);
        else if (now.state == RowState::Converting
                 && (now.percent != before.percent || now.newSizeMegabytes != before.newSizeMegabytes))
            report.progressed(index, row);
        if (now.state == RowState::Converting && now.stalled && !before.stalled)
            report.stalled(index, row);
        const bool ended = now.state == RowState::Completed || now.state == RowState::Failed;
        if (ended && before.state != now.state) {
            endedFiles.count(row);
            report.finished(index, row);
        }
        before = now;
    }
}
