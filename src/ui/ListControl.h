#pragma once

#include <QTableView>

#include <span>

// The conversion list's view: a report list of the list's rows, in which the user
// selects several rows as a file manager lets him (Ctrl and Shift with a click or the
// arrows), and in which a converting row's status cell shows a progress bar. A name too
// long for its cell loses its middle, so that its end and extension stay.
class ListControl final : public QTableView
{
    Q_OBJECT

public:
    explicit ListControl(QWidget *parent = nullptr);

    // Shows the model's rows, its columns as wide as given in dialog units of the list's
    // font, so that their texts fit whatever the font. The user can resize them; as the
    // list grows or shrinks, the first column, the file names, takes the room the others
    // leave, and never gets narrower than given.
    void showRows(QAbstractItemModel *rows, std::span<const int> columnWidthsInUnits);

    // The first selected row, or -1.
    int selectedRow() const;
    // Every selected row, from the top.
    QList<int> selectedRows() const;
    // The row a single-row action is for: the current row when it is selected (the one
    // last clicked), else the first selected row; -1 without a selection.
    int focusedRow() const;
    // Selects exactly these rows.
    void selectRows(const QList<int> &rows);
    // Selecting a row drops the selection of any other; the current row is not moved.
    void setRowSelected(int row, bool selected);

signals:
    // A right click on a row, at that place of the screen; the row is selected by then.
    void rowRightClicked(const QPoint &globalPosition);
    void rowDoubleClicked();

protected:
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The rows' menu comes with the right click itself; the window's own menu stays away.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void fitNamesToTheRoom();

    int leastNameWidth = 0;
};
