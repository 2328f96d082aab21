#include "list/ConversionList.h"

ConversionList::ConversionList(QObject *parent) : QAbstractTableModel(parent) { }

quint64 ConversionList::appendRow(ConversionRow row)
{
    row.id = ++lastId;
    const int index = conversionRows.count();
    beginInsertRows({}, index, index);
    conversionRows.append(std::move(row));
    endInsertRows();
    return lastId;
}

void ConversionList::settleRow(quint64 id, ConversionRow examined)
{
    const int row = indexOf(id);
    if (row < 0 || conversionRows.at(row).rowState != RowState::Examining)
        return;
    changeRow(row, [&](ConversionRow &listed) {
        // What the row was listed as stays; the probe tells the rest.
        examined.id = listed.id;
        examined.displayName = listed.displayName;
        examined.outputSubfolder = listed.outputSubfolder;
        listed = std::move(examined);
    });
    emit rowExamined();
}

bool ConversionList::forgetRow(quint64 id)
{
    if (!removeRow(indexOf(id)))
        return false;
    emit rowExamined();
    return true;
}

int ConversionList::indexOf(quint64 id) const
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

bool ConversionList::removeRow(int row)
{
    if (row < 0 || row >= conversionRows.count() || row < lastStartedRow
        || isRunning(conversionRows.at(row).rowState))
        return false;
    beginRemoveRows({}, row, row);
    conversionRows.remove(row);
    endRemoveRows();
    return true;
}

bool ConversionList::removeAllRows()
{
    if (runActive)
        return false;
    beginResetModel();
    conversionRows.removeAll();
    endResetModel();
    return true;
}

bool ConversionList::exchangeRows(int from, int to)
{
    if (isRunning(conversionRows.at(from).rowState) || isRunning(conversionRows.at(to).rowState))
        return false;
    if (!conversionRows.exchange(from, to))
        return false;
    emit dataChanged(index(from, 0), index(from, listColumnCount - 1));
    emit dataChanged(index(to, 0), index(to, listColumnCount - 1));
    return true;
}

void ConversionList::beginRun()
{
    runActive = true;
}

void ConversionList::endRun()
{
    runActive = false;
    lastStartedRow = 0;
    for (int row = 0; row < conversionRows.count(); ++row) {
        if (conversionRows.at(row).rowState == RowState::Converting)
            changeRow(row, [](ConversionRow &r) { r.rowState = RowState::Ready; });
    }
}

void ConversionList::startRow(int row, const QString &outputPath)
{
    lastStartedRow = row;
    changeRow(row, [&](ConversionRow &r) {
        r.rowState = RowState::Converting;
        r.percent = 0;
        r.pace = {};
        r.outputPath = outputPath;
    });
}

void ConversionList::showProgress(int row, const ConversionProgress &progress)
{
    changeRow(row, [&](ConversionRow &r) {
        r.newSizeMegabytes = progress.newSizeMegabytes;
        r.percent = progress.percent;
        r.pace.add(progress.pace);
    });
}

void ConversionList::finishRow(int row, const ConversionOutcome &outcome)
{
    const bool changed = changeRow(row, [&](ConversionRow &r) {
        r.rowState = outcome.rowState;
        // A completed row may carry a note (converted again with another encoder, say);
        // what an earlier state said no longer holds.
        r.errorText = outcome.errorText;
    });
    if (changed)
        emit rowFinished(row);
}

template <typename Change>
bool ConversionList::changeRow(int row, Change change)
{
    ConversionRow *record = conversionRows.edit(row);
    if (!record)
        return false;
    change(*record);
    emit dataChanged(index(row, 0), index(row, listColumnCount - 1));
    return true;
}

int ConversionList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : conversionRows.count();
}

int ConversionList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : listColumnCount;
}

QVariant ConversionList::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const ConversionRow &row = conversionRows.at(index.row());
    const auto column = ListColumn(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return cellText(row, column);
    case Qt::ToolTipRole: {
        const QString text = cellText(row, column);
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
    if (orientation != Qt::Horizontal || section < 0 || section >= listColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return listColumnHeadings[std::size_t(section)].header.toString();
    if (role == Qt::TextAlignmentRole)
        return int(listColumnHeadings[std::size_t(section)].alignment | Qt::AlignVCenter);
    return {};
}
