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

    // Shows the model's rows, its columns as wide as given in pixels.
    void showRows(QAbstractItemModel *rows, std::span<const int> columnWidths);

    // The first selected row, or -1.
    int selectedRow() const;
    // Selecting a row drops the selection of any other; the current row is not moved.
    void setRowSelected(int row, bool selected);

signals:
    void rowRightClicked();
    void rowDoubleClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
