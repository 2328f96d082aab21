/*
 * Holds the conversion list as a flat Qt table model and carries each row from probe to finished
 * conversion. Reports arrive with a row's id, which rowWithId turns into its present index. Edits
 * then go through changeRow, which refreshes the whole row, or changeShownCells, which refreshes
 * only cells that look different. Changes worth saving end with queueChanged, emitted after the
 * model is consistent again. Removing and moving both rest on mayChangeRow, which keeps converting
 * rows in place.
 */
#include "list/ConversionList.h"

#include "media/CompactRecord.h"

#include <algorithm>
#include <array>
#include <optional>

ConversionList::ConversionList(QObject *parent) : QAbstractTableModel(parent) { }

quint64 ConversionList::appendRow(ConversionRow row)
{
    // Ids count up from 1 and are not given out again after a removal, so a late report cannot
    // reach a newer row.
    row.id = ++lastId;
    const int index = conversionRows.count();
    beginInsertRows({}, index, index);
    conversionRows.append(std::move(row));
    endInsertRows();
    emit queueChanged();
    return lastId;
}

void ConversionList::settleRow(quint64 id, ConversionRow examined)
{
    const int row = rowWithId(id);
    // A result that comes after the row was removed, or after it was settled already, ends here.
    if (row < 0 || conversionRows.at(row).rowState != RowState::Examining)
        return;
    changeRow(row, [&](ConversionRow &listed) {
        // What the row was listed as stays; the probe tells the rest.
        examined.id = listed.id;
        examined.displayName = listed.displayName;
        examined.outputSubfolder = listed.outputSubfolder;
        examined.ownJob = listed.ownJob;
        examined.inputPath = listed.inputPath;
        // The probe's texts were made on its thread: the row keeps copies of its own. Its
        // error text is left as it is: a file that reads well shares one fixed text.
        examined.mediaInfo = ownCopy(examined.mediaInfo);
        examined.durationText = ownCopy(examined.durationText);
        examined.media = compactRecord(examined.media);
        // Set after compacting, so that the record shares the text of inputPath instead of holding
        // a second copy.
        examined.media.path = examined.inputPath;
        listed = std::move(examined);
    });
    emit queueChanged();
    emit rowExamined(id);
}

bool ConversionList::forgetRow(quint64 id)
{
    // An id that is not in the list gives index -1, which removeRow refuses. When rowExamined is
    // emitted the row is already gone, so a receiver that looks it up gets -1.
    if (!removeRow(rowWithId(id)))
        return false;
    emit rowExamined(id);
    return true;
}

int ConversionList::rowWithId(quint64 id) const
{
    for (int row = 0; row < conversionRows.count(); ++row) {
        if (conversionRows.at(row).id == id)
            return row;
    }
    return -1;
}

bool ConversionList::hasRowsBeingExamined() const
{
    for (int row = 0; row < conversionRows.count(); ++row) {
        if (conversionRows.at(row).rowState == RowState::Examining)
            return true;
    }
    return false;
}

bool ConversionList::mayChangeRow(int row) const
{
    // The range is tested before the row is read. An Examining row does not count as running, so
    // it may be removed or moved.
    return row >= 0 && row < conversionRows.count() && !isRunning(conversionRows.at(row).rowState);
}

bool ConversionList::removeRow(int row)
{
    if (!mayChangeRow(row))
        return false;
    beginRemoveRows({}, row, row);
    conversionRows.remove(row);
    endRemoveRows();
    emit queueChanged();
    return true;
}

bool ConversionList::removeAllRows()
{
    // In the loop removeRow stands before the "||": the other way round, the first success would
    // keep the remaining rows from being removed.
    bool removed = false;
    // From the bottom, so that the rows still to look at keep their indexes.
    for (int row = conversionRows.count() - 1; row >= 0; --row)
        removed = removeRow(row) || removed;
    return removed;
}

bool ConversionList::moveRow(int from, int to)
{
    // The rows between move too; a converting row keeps its place.
    for (int row = std::min(from, to); row <= std::max(from, to); ++row) {
        // This also checks both ends of the range, so an index outside the list is refused before
        // anything moves.
        if (!mayChangeRow(row))
            return false;
    }
    // Qt does not accept a move of a row onto itself, so this case must not reach beginMoveRows.
    if (from == to)
        return true;
    // The model counts the destination before the move: below the row, one further.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    // Here the final index counts, unlike in the call above: a move from 1 to 3 is announced with
    // destination 4 but carried out with 3.
    conversionRows.move(from, to);
    endMoveRows();
    emit queueChanged();
    return true;
}

void ConversionList::startRow(quint64 id, const QString &outputPath, SharedOptional<Job> runningJob,
                              const QString &partPath)
{
    // Everything that belongs to the previous run's progress is reset. The last output size stays
    // until the first progress replaces it, and the error text until finishRow.
    changeRow(rowWithId(id), [&](ConversionRow &r) {
        r.runningJob = std::move(runningJob);
        r.rowState = RowState::Converting;
        r.percent = 0;
        r.pace = {};
        r.mediaSeconds = 0;
        r.progressAt = QDateTime::currentDateTime();
        r.stalled = false;
        r.outputPath = outputPath;
        r.partPath = partPath;
    });
    emit queueChanged();
}

void ConversionList::showProgress(quint64 id, const ConversionProgress &progress)
{
    changeShownCells(rowWithId(id), [&](ConversionRow &r) {
        r.newSizeKilobytes = progress.newSizeKilobytes;
        r.percent = progress.percent;
        r.mediaSeconds = progress.mediaSeconds;
        r.pace.add(progress.pace);
        // Renewed with each report, even when no cell looks different afterwards, so it tells how
        // long the conversion has been silent.
        r.progressAt = QDateTime::currentDateTime();
        r.stalled = false;
    });
}

void ConversionList::markStalled(quint64 id)
{
    changeShownCells(rowWithId(id), [](ConversionRow &r) { r.stalled = true; });
}

void ConversionList::finishRow(quint64 id, const ConversionOutcome &outcome)
{
    changeRow(rowWithId(id), [&](ConversionRow &r) {
        r.rowState = outcome.rowState;
        r.partPath.clear();
        // An empty path keeps the name that startRow gave.
        if (!outcome.outputPath.isEmpty())
            r.outputPath = outcome.outputPath;
        // A completed row may carry a note (converted again with another encoder, say);
        // what an earlier state said no longer holds.
        r.errorText = outcome.errorText;
    });
    emit queueChanged();
}

bool ConversionList::makeReady(quint64 id)
{
    const int row = rowWithId(id);
    const ConversionRow &listed = conversionRows.at(row);
    // Ready and Examining rows have nothing to repeat, and a file that could not be described
    // would fail again.
    const bool mayGoAgain = listed.rowState == RowState::Converting || listed.rowState == RowState::Completed
        || (listed.rowState == RowState::Failed && !listed.unsupported);
    if (!mayGoAgain)
        return false;
    // A conversion reads its file only with the demuxer that the file's probe found: a
    // row that knows none is probed first, since the file may have become a playlist.
    const bool probed = !listed.media.container.isEmpty();
    // Its next conversion may convert another span.
    if (!changeRow(row, [probed](ConversionRow &r) {
            r.rowState = probed ? RowState::Ready : RowState::Examining;
            // With 0, mediaSecondsOf falls back to the probed duration: a 600-second file last
            // trimmed to 30 counts as 600 again until progress arrives.
            r.mediaSeconds = 0;
        }))
        return false;
    emit queueChanged();
    // Asked only once the row is Examining, since settleRow drops a result for a row in another
    // state.
    if (!probed)
        emit examinationAsked(id);
    return true;
}

bool ConversionList::setOwnJob(int row, SharedOptional<Job> job)
{
    // The row is an index here, not an id, and must lie in the list, as its state is read before
    // changeRow looks it up.
    if (isRunning(conversionRows.at(row).rowState))
        return false;
    if (!changeRow(row, [&](ConversionRow &r) { r.ownJob = std::move(job); }))
        return false;
    emit queueChanged();
    return true;
}

void ConversionList::followPanel(const Configuration &panelChoices)
{
    // Only the address is kept: the configuration must outlive the list's use of it. Later changes
    // to it are seen at the next rendering, but the views learn of them only through panelChanged.
    panel = &panelChoices;
    panelChanged();
}

void ConversionList::panelChanged()
{
    // An empty list has no last row to name in the signal.
    if (conversionRows.count() == 0)
        return;
    const int last = conversionRows.count() - 1;
    emit dataChanged(index(0, statusColumn), index(last, statusColumn), {Qt::DisplayRole, Qt::ToolTipRole});
}

QString ConversionList::shownText(const ConversionRow &row, ListColumn column) const
{
    QString text = cellText(row, column);
    if (column == statusColumn && panel != nullptr)
        text += ownFormatNote(row, panel->formatIndex);
    return text;
}

template <typename Change>
bool ConversionList::changeRow(int row, Change change)
{
    // The pointer leads into the stored rows, so the change passed in must edit only this record
    // and not add, remove or move rows.
    ConversionRow *record = conversionRows.edit(row);
    if (!record)
        return false;
    change(*record);
    emit dataChanged(index(row, 0), index(row, listColumnCount - 1));
    return true;
}

template <typename Change>
void ConversionList::changeShownCells(int row, Change change)
{
    ConversionRow *record = conversionRows.edit(row);
    if (!record)
        return;
    // The looks are taken before the edit because cells are rendered from the record itself, which
    // afterwards knows only its new values.
    std::array<QVariantList, listColumnCount> before;
    for (int column = 0; column < listColumnCount; ++column)
        before[column] = cellLook(row, column);
    change(*record);
    std::optional<int> first;
    int last = 0;
    for (int column = 0; column < listColumnCount; ++column) {
        if (cellLook(row, column) != before[column]) {
            // Keeps the first differing column while last moves on. If columns 1 and 3 differ, the
            // range sent is 1 to 3, with column 2 in it.
            first = first.value_or(column);
            last = column;
        }
    }
    if (first)
        emit dataChanged(index(row, *first), index(row, last));
}

QVariantList ConversionList::cellLook(int row, int column) const
{
    const QModelIndex cell = index(row, column);
    // A role whose value changes with progress must be listed here, or changeShownCells will not
    // notice it. The tooltip needs no entry, being cut from the display text.
    return {data(cell, Qt::DisplayRole), data(cell, progressRole), data(cell, remainingTimeRole)};
}

int ConversionList::rowCount(const QModelIndex &parent) const
{
    // Cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : conversionRows.count();
}

int ConversionList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : listColumnCount;
}

QVariant ConversionList::data(const QModelIndex &index, int role) const
{
    // Stops an index that is invalid, out of range or of another model before it is used to reach
    // a row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const ConversionRow &row = conversionRows.at(index.row());
    const auto column = ListColumn(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return shownText(row, column);
    case Qt::ToolTipRole: {
        const QString text = shownText(row, column);
        return text.isEmpty() ? QVariant() : QVariant(text.left(tooltipLength));
    }
    case Qt::TextAlignmentRole:
        return int(listColumnHeadings[std::size_t(column)].alignment | Qt::AlignVCenter);
    case progressRole:
        if (column == statusColumn && row.rowState == RowState::Converting)
            return qMax(0, row.percent);
        return {};
    case remainingTimeRole:
        if (column == statusColumn && row.rowState == RowState::Converting)
            return remainingTimeCellText(row);
        return {};
    default:
        return {};
    }
}

QVariant ConversionList::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers get no value, and the section is checked before it indexes the headings.
    if (orientation != Qt::Horizontal || section < 0 || section >= listColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return listColumnHeadings[std::size_t(section)].header.toString();
    if (role == Qt::TextAlignmentRole)
        return int(listColumnHeadings[std::size_t(section)].alignment | Qt::AlignVCenter);
    return {};
}
