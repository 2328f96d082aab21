#include "ui/ListControl.h"

#include "ui/DialogUnits.h"
#include "ui/ProgressDelegate.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace {

constexpr int rowPadding = 4;

} // namespace

ListControl::ListControl(QWidget *parent) : QTableView(parent)
{
    setItemDelegate(new ProgressDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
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
    horizontalHeader()->setStretchLastSection(true);
}

void ListControl::showRows(QAbstractItemModel *rows, std::span<const int> columnWidthsInUnits)
{
    setModel(rows);
    const DialogUnits units(font());
    for (int column = 0; column < int(columnWidthsInUnits.size()); ++column)
        setColumnWidth(column, units.toPixelsX(columnWidthsInUnits[std::size_t(column)]));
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

QList<int> ListControl::selectedRows() const
{
    QList<int> rows;
    if (selectionModel() == nullptr)
        return rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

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
    for (int column = topLeft.column(); column <= bottomRight.column(); ++column) {
        const QModelIndex cell = topLeft.siblingAtColumn(column);
        QTableView::dataChanged(cell, cell, roles);
    }
}

void ListControl::mousePressEvent(QMouseEvent *event)
{
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
        emit rowRightClicked();
}

void ListControl::contextMenuEvent(QContextMenuEvent *event)
{
    // A right click shows the row's details (rowRightClicked).
    if (event->reason() != QContextMenuEvent::Keyboard || actions().isEmpty())
        return;
    QMenu::exec(actions(), event->globalPos(), nullptr, this);
}

void ListControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit rowDoubleClicked();
}
