#pragma once

#include <QTableView>

class ListControlModel;

// The conversion list's view: a report list of text cells, one row selected at a time,
// in which any cell can show a progress bar instead of its text. Rows and columns are
// addressed by index; an index outside the list changes nothing.
class ListControl final : public QTableView
{
    Q_OBJECT

public:
    explicit ListControl(QWidget *parent = nullptr);

    // A column of width 0 is never shown.
    void insertColumn(int column, const QString &header, int width, Qt::Alignment alignment);
    int columnCount() const;

    int rowCount() const;
    // Returns the index the row got: the given one, kept within 0 and the row count.
    int insertRow(int row, const QString &firstCellText);
    void deleteRow(int row);
    void deleteAllRows();

    void setCellText(int row, int column, const QString &text);
    // The text, cut to capacity - 1 characters as a buffer of that capacity would hold it.
    QString cellText(int row, int column, qsizetype capacity) const;

    // The first selected row, or -1.
    int selectedRow() const;
    // Selecting a row drops the selection of any other; the current row is not moved.
    void setRowSelected(int row, bool selected);

    // Shows an empty bar in place of the cell's text.
    void showCellProgress(int row, int column);
    void setCellProgress(int row, int column, int percent);
    // Shows the cell's text again.
    void hideCellProgress(int row, int column);

signals:
    void rowRightClicked();
    void rowDoubleClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    ListControlModel *cells;
};
