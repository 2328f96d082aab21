#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <vector>

// The cells of the list control: a text per cell, and per cell a progress bar that,
// while shown, is drawn in place of the text. Rows are kept as plain vectors, so that
// reading a cell costs an index and nothing more, however long the list grows.
class ListControlModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The percentage of a cell whose bar is shown; no value while it is hidden.
    static constexpr int progressRole = Qt::UserRole + 1;

    // Tooltips show at most this many characters of a cell's text.
    static constexpr qsizetype tooltipLength = 79;

    using QAbstractTableModel::QAbstractTableModel;

    void insertColumnAt(int column, const QString &header, Qt::Alignment alignment);
    // Returns the row's index: the given one, kept within 0 and the row count.
    int insertRowAt(int row, const QString &firstCellText);
    bool setCellText(int row, int column, const QString &text);
    QString cellText(int row, int column) const;
    void setCellProgress(int row, int column, int percent);
    void hideCellProgress(int row, int column);
    void deleteRow(int row);
    void deleteAllRows();

    bool isCell(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    static constexpr qint32 progressHidden = -1;

    struct Column
    {
        QString header;
        Qt::Alignment alignment;
    };

    struct Cell
    {
        QString text;
        qint32 progress = progressHidden;
    };

    void changeCell(int row, int column, Cell &&cell);

    QList<Column> columns;
    std::vector<std::vector<Cell>> rows;
};
