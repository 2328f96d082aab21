/*
 * Shows the rows of a model as a table in which whole rows are selected, and signals right clicks
 * on rows and double clicks. showRows sets the model and the column widths; from then on the file
 * name column takes the room that the others leave, at each resize. Questions about the selection
 * may come before there is a model, and then find no rows.
 */
#include "ui/ListControl.h"

#include "list/RowCells.h"
#include "ui/DialogUnits.h"
#include "ui/ProgressDelegate.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QContextMenuEvent>
#include <QMouseEvent>

#include <algorithm>

namespace {

constexpr int rowPadding = 4;

} // namespace

ListControl::ListControl(QWidget *parent) : QTableView(parent)
{
    setItemDelegate(new ProgressDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setTextElideMode(Qt::ElideMiddle);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    // Tab leaves the list for the next control of the window.
    setTabKeyNavigation(false);

    // Every row is equally high, so that the view never measures rows: long lists stay quick.
    QHeaderView *rowHeader = verticalHeader();
    rowHeader->hide();
    rowHeader->setSectionResizeMode(QHeaderView::Fixed);
    rowHeader->setDefaultSectionSize(fontMetrics().height() + rowPadding);
    horizontalHeader()->setHighlightSections(false);
}

// The model goes first, since a view without one has no columns to size. leastNameWidth is read
// before the name column is stretched, or the stretched width would become the minimum. With an
// average character 8 pixels wide, 60 units give 60 * 8 / 4 = 120 pixels.
void ListControl::showRows(QAbstractItemModel *rows, std::span<const int> columnWidthsInUnits)
{
    setModel(rows);
    const DialogUnits units(font());
    for (int column = 0; column < int(columnWidthsInUnits.size()); ++column)
        setColumnWidth(column, units.toPixelsX(columnWidthsInUnits[std::size_t(column)]));
    leastNameWidth = columnWidth(fileNameColumn);
    fitNamesToTheRoom();
}

void ListControl::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitNamesToTheRoom();
}

void ListControl::fitNamesToTheRoom()
{
    if (!model())
        return;
    int others = 0;
    for (int column = 0; column < horizontalHeader()->count(); ++column) {
        if (column != fileNameColumn)
            others += columnWidth(column);
    }
    // With 800 pixels of room and 500 taken by the others, the names get 300; with 600 the
    // remaining 100 is below a minimum of, say, 180, so the column stays at 180.
    setColumnWidth(fileNameColumn, std::max(leastNameWidth, viewport()->width() - others));
}

QList<int> ListControl::selectedRows() const
{
    QList<int> rows;
    if (selectionModel() == nullptr)
        return rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows << index.row();
    // The selection model promises no order, and removing and moving rows depend on an ascending
    // one.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int ListControl::focusedRow() const
{
    const QModelIndex current = currentIndex();
    // The current row need not be selected: a Ctrl+click can deselect it and leave it current. The
    // topmost selected row then stands in, or -1 when there is none.
    if (current.isValid() && selectionModel()->isRowSelected(current.row(), {}))
        return current.row();
    return selectedRow();
}

void ListControl::selectRows(const QList<int> &rows)
{
    if (!model())
        return;
    QItemSelection selection;
    for (int row : rows) {
        if (model()->hasIndex(row, 0))
            selection.select(model()->index(row, 0), model()->index(row, horizontalHeader()->count() - 1));
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int ListControl::selectedRow() const
{
    const QItemSelection selection = selectionModel() ? selectionModel()->selection() : QItemSelection();
    if (selection.isEmpty())
        return -1;
    int first = selection.front().top();
    for (const QItemSelectionRange &range : selection)
        first = qMin(first, range.top());
    return first;
}

// Not symmetrical: selecting a row clears the rest of the selection, while deselecting it leaves
// the other rows selected.
void ListControl::setRowSelected(int row, bool selected)
{
    if (!model() || !model()->hasIndex(row, 0))
        return;
    const QItemSelectionModel::SelectionFlags change =
        selected ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Deselect;
    selectionModel()->select(model()->index(row, 0), change | QItemSelectionModel::Rows);
}

void ListControl::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    // The table repaints its whole list for any change of more than one cell; a converting
    // file's progress changes its row's cells a few times a second, which is then the only
    // row to repaint.
    if (topLeft.row() != bottomRight.row() || !topLeft.isValid()) {
        QTableView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    // A change of columns 2 to 4 becomes three changes of one cell each.
    for (int column = topLeft.column(); column <= bottomRight.column(); ++column) {
        const QModelIndex cell = topLeft.siblingAtColumn(column);
        QTableView::dataChanged(cell, cell, roles);
    }
}

void ListControl::mousePressEvent(QMouseEvent *event)
{
    // The base class comes first, so that the selection has answered the press before the signal
    // is sent.
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::RightButton && indexAt(event->position().toPoint()).isValid())
        emit rowRightClicked(event->globalPosition().toPoint());
}

void ListControl::contextMenuEvent(QContextMenuEvent *event)
{
    // Accepted without action, so that it does not travel on to the parent widget; mousePressEvent
    // announces the right click instead.
    event->setAccepted(true);
}

void ListControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit rowDoubleClicked();
}
