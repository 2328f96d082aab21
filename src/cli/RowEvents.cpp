/*
 * Turns the row ids signalled by the scheduler, the stall watch and the list into calls on the
 * report, with the row's index and its state at that moment. A file can end in two ways, by the
 * scheduler's rowFinished or by an examination that finds it unsupported. Both meet in rowEnded,
 * which counts the row before reporting it.
 */
#include "cli/RowEvents.h"

#include "engine/batch/JobScheduler.h"
#include "engine/batch/StallWatch.h"
#include "list/ConversionList.h"

RowEvents::RowEvents(const JobScheduler &scheduler, const StallWatch &stalls, const ConversionList &list,
                     RunReport &report, QObject *parent)
    : QObject(parent)
    , list(list)
    , report(report)
{
    // A file's index among the files given is its row's index: the terminal program
    // neither removes nor moves rows.
    const auto rowOf = [&list](quint64 rowId) -> std::pair<int, const ConversionRow &> {
        const int index = list.rowWithId(rowId);
        return {index, list.rows().at(index)};
    };
    // Each connection keeps its own copy of rowOf, which therefore outlives the constructor.
    connect(&scheduler, &JobScheduler::rowStarted, this, [this, rowOf](quint64 rowId) {
        const auto [index, row] = rowOf(rowId);
        this->report.started(index, row);
    });
    connect(&scheduler, &JobScheduler::rowProgressed, this, [this, rowOf](quint64 rowId) {
        const auto [index, row] = rowOf(rowId);
        this->report.progressed(index, row);
    });
    connect(&stalls, &StallWatch::rowStalled, this, [this, rowOf](quint64 rowId) {
        const auto [index, row] = rowOf(rowId);
        this->report.stalled(index, row);
    });
    connect(&scheduler, &JobScheduler::rowFinished, this, &RowEvents::rowEnded);
    connect(&list, &ConversionList::rowExamined, this, [this](quint64 rowId) {
        if (this->list.rows().at(this->list.rowWithId(rowId)).unsupported)
            rowEnded(rowId);
    });
}

void RowEvents::rowEnded(quint64 rowId)
{
    const int index = list.rowWithId(rowId);
    // An id without a row is neither counted nor reported.
    if (index < 0)
        return;
    const ConversionRow &row = list.rows().at(index);
    endedFiles.count(row);
    report.finished(index, row);
}
