#pragma once

#include "list/ConversionRows.h"
#include "list/RowCells.h"

#include <QAbstractTableModel>

// The files to convert, and the table model through which the list shows them: each
// row is one record (ConversionRows), each cell rendered from it by cellText. Every
// operation runs on the user-interface thread.
//
// The list also knows whether a conversion run is going on and which row the run
// started last. Its refusals keep the index of a running row naming that row: a
// running row is never removed or exchanged, no row in front of the row started last
// is removed during a run, and the list is not emptied during a run.
class ConversionList final : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The percentage of a converting row, in its status cell; no value otherwise.
    static constexpr int progressRole = Qt::UserRole + 1;
    // How long a converting row still takes, in its status cell; no value otherwise.
    static constexpr int remainingTimeRole = Qt::UserRole + 2;
    // Tooltips show at most this many characters of a cell's text.
    static constexpr qsizetype tooltipLength = 79;

    explicit ConversionList(QObject *parent = nullptr);

    const ConversionRows &rows() const { return conversionRows; }

    // Appends the row under an id of its own, which it returns.
    quint64 appendRow(ConversionRow row);
    // The probe's outcome for the row with that id, while it is still being examined
    // wherever it has moved; a row removed meanwhile is forgotten.
    void settleRow(quint64 id, ConversionRow examined);
    // Takes the row with that id out of the list, as removeRow would; false when it
    // is not there or may not go.
    bool forgetRow(quint64 id);
    bool hasRowsBeingExamined() const;

    // Each returns whether the list changed.
    bool removeRow(int row);
    bool removeAllRows();
    // Rows from and to trade places with all their fields.
    bool exchangeRows(int from, int to);

    // The road of a conversion run, as the scheduler changes the rows.
    void beginRun();
    // Rows still converting go back to Ready.
    void endRun();
    bool isRunActive() const { return runActive; }
    void startRow(int row, const QString &outputPath);
    void showProgress(int row, const ConversionProgress &progress);
    void finishRow(int row, const ConversionOutcome &outcome);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // A row being examined has become Ready or Unsupported, or has left the list.
    void rowExamined();
    // A conversion of the row has ended, Completed or Failed.
    void rowFinished(int row);
    // The list has changed in a way worth keeping over a crash: a row came, went, moved,
    // settled, started or finished. Progress is no such change.
    void queueChanged();

private:
    // Changes the row in place and tells the views; false when there is no such row.
    template <typename Change>
    bool changeRow(int row, Change change);
    // The row's index, or -1.
    int indexOf(quint64 id) const;

    ConversionRows conversionRows;
    bool runActive = false;
    quint64 lastId = 0;
    // The row started last in the current run; 0 when no run is active.
    int lastStartedRow = 0;
};
