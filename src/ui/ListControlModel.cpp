/*
 * Keeps a table of texts and progress values in memory and announces its changes to attached views
 * through Qt's model signals. Insertions and removals run between the matching begin and end
 * calls, while an edit of one cell goes through changeCell, which replaces the cell whole. Every
 * row holds exactly as many cells as there are columns, and data relies on this when it indexes a
 * row unchecked.
 */
#include "ui/ListControlModel.h"

#include <algorithm>

void ListControlModel::insertColumnAt(int column, const QString &header, Qt::Alignment alignment)
{
    // An index out of range lands at the nearer end: with three columns, 7 becomes 3 and appends,
    // -1 becomes 0.
    column = std::clamp(column, 0, int(columns.size()));
    beginInsertColumns({}, column, column);
    columns.insert(column, Column {header, alignment});
    // Existing rows get a blank cell at the same place, so the cells after it stay under their
    // headers.
    for (std::vector<Cell> &cells : rows)
        cells.insert(cells.begin() + column, Cell {});
    endInsertColumns();
}

int ListControlModel::insertRowAt(int row, const QString &firstCellText)
{
    row = std::clamp(row, 0, rowCount());
    beginInsertRows({}, row, row);
    std::vector<Cell> cells(std::size_t(columns.size()));
    // Without columns the row has no cells, and the text is dropped.
    if (!cells.empty())
        cells.front().text = firstCellText;
    rows.insert(rows.begin() + row, std::move(cells));
    endInsertRows();
    return row;
}

bool ListControlModel::isCell(int row, int column) const
{
    return row >= 0 && row < rowCount() && column >= 0 && column < columnCount();
}

// Indexes unchecked: callers test them with isCell first.
void ListControlModel::changeCell(int row, int column, Cell &&cell)
{
    rows[std::size_t(row)][std::size_t(column)] = std::move(cell);
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed);
}

bool ListControlModel::setCellText(int row, int column, const QString &text)
{
    if (!isCell(row, column))
        return false;
    const Cell &cell = rows[std::size_t(row)][std::size_t(column)];
    // The progress is carried over, so that a new text does not end a bar being shown.
    changeCell(row, column, Cell {text, cell.progress});
    return true;
}

QString ListControlModel::cellText(int row, int column) const
{
    if (!isCell(row, column))
        return {};
    return rows[std::size_t(row)][std::size_t(column)].text;
}

void ListControlModel::setCellProgress(int row, int column, int percent)
{
    if (!isCell(row, column))
        return;
    const Cell &cell = rows[std::size_t(row)][std::size_t(column)];
    // Negative values become 0, since -1 would hide the bar; there is no upper limit, so 130 is
    // stored as 130.
    changeCell(row, column, Cell {cell.text, qMax(0, percent)});
}

void ListControlModel::hideCellProgress(int row, int column)
{
    if (!isCell(row, column))
        return;
    const Cell &cell = rows[std::size_t(row)][std::size_t(column)];
    changeCell(row, column, Cell {cell.text, progressHidden});
}

void ListControlModel::deleteRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    rows.erase(rows.begin() + row);
    endRemoveRows();
}

void ListControlModel::deleteAllRows()
{
    // The columns stay; the reset makes views drop their selection.
    beginResetModel();
    rows.clear();
    endResetModel();
}

int ListControlModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(rows.size());
}

int ListControlModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns.size());
}

QVariant ListControlModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Cell &cell = rows[std::size_t(index.row())][std::size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return cell.text;
    case Qt::ToolTipRole:
        return cell.text.isEmpty() ? QVariant() : QVariant(cell.text.left(tooltipLength));
    case Qt::TextAlignmentRole:
        return int(columns[index.column()].alignment | Qt::AlignVCenter);
    case progressRole:
        // A hidden bar gives an invalid value, which keeps it distinct from a bar shown at 0.
        return cell.progress == progressHidden ? QVariant() : QVariant(cell.progress);
    default:
        return {};
    }
}

QVariant ListControlModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return columns[section].header;
    if (role == Qt::TextAlignmentRole)
        return int(columns[section].alignment | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ListControlModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
