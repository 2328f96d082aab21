#pragma once

#include <QTableView>

#include <span>

// The conversion list's view: a report list of the list's rows, one row selected at a
// time, in which a converting row's status cell shows a progress bar.
class ListControl final : public QTableView
{
    Q_OBJECT

public:
    explicit ListControl(QWidget *parent = nullptr);

    // Shows the model's rows, its columns as wide as given in dialog units of the list's
    // font, so that their texts fit whatever the font. The user can resize them; the last
    // column takes whatever room the others leave.
    void showRows(QAbstractItemModel *rows, std::span<const int> columnWidthsInUnits);

    // The first selected row, or -1.
    int selectedRow() const;
    // Every selected row, from the top.
    QList<int> selectedRows() const;
    // Selecting a row drops the selection of any other; the current row is not moved.
    void setRowSelected(int row, bool selected);

signals:
    void rowRightClicked();
    void rowDoubleClicked();

protected:
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) override;
    void mousePressEvent(QMouseEvent *event) override;
    // The menu key opens the list's actions for the selected rows.
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
