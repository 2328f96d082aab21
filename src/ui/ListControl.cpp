#include "ui/ListControl.h"

#include "ui/ListControlModel.h"
#include "ui/ProgressDelegate.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>

namespace {

constexpr int rowPadding = 4;

} // namespace

ListControl::ListControl(QWidget *parent)
    : QTableView(parent)
    , cells(new ListControlModel(this))
{
    setModel(cells);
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
    horizontalHeader()->setStretchLastSection(false);
}

void ListControl::insertColumn(int column, const QString &header, int width, Qt::Alignment alignment)
{
    cells->insertColumnAt(column, header, alignment);
    column = qBound(0, column, columnCount() - 1);
    setColumnWidth(column, width);
    setColumnHidden(column, width == 0);
}

int ListControl::columnCount() const
{
    return cells->columnCount();
}

int ListControl::rowCount() const
{
    return cells->rowCount();
}

int ListControl::insertRow(int row, const QString &firstCellText)
{
    return cells->insertRowAt(row, firstCellText);
}

void ListControl::deleteRow(int row)
{
    cells->deleteRow(row);
}

void ListControl::deleteAllRows()
{
    cells->deleteAllRows();
}

void ListControl::setCellText(int row, int column, const QString &text)
{
    cells->setCellText(row, column, text);
}

QString ListControl::cellText(int row, int column, qsizetype capacity) const
{
    return cells->cellText(row, column).left(qMax<qsizetype>(capacity - 1, 0));
}

int ListControl::selectedRow() const
{
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty())
        return -1;
    int first = selection.front().top();
    for (const QItemSelectionRange &range : selection)
        first = qMin(first, range.top());
    return first;
}

void ListControl::setRowSelected(int row, bool selected)
{
    if (!cells->isCell(row, 0))
        return;
    const QItemSelectionModel::SelectionFlags change =
        selected ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Deselect;
    selectionModel()->select(cells->index(row, 0), change | QItemSelectionModel::Rows);
}

void ListControl::showCellProgress(int row, int column)
{
    cells->setCellProgress(row, column, 0);
}

void ListControl::setCellProgress(int row, int column, int percent)
{
    cells->setCellProgress(row, column, percent);
}

void ListControl::hideCellProgress(int row, int column)
{
    cells->hideCellProgress(row, column);
}

void ListControl::mousePressEvent(QMouseEvent *event)
{
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
        emit rowRightClicked();
}

void ListControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit rowDoubleClicked();
}
