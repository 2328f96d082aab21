#pragma once

#include "list/ConversionRows.h"
#include "list/RowCells.h"
#include "settings/Configuration.h"

#include <QAbstractTableModel>

// The files to convert, and the table model through which the list shows them: each
// row is one record (ConversionRows), each cell rendered from it by cellText. Every
// operation runs on the user-interface thread.
//
// What comes back to a row later (its probe, its conversion) finds it by its id, so rows
// may be added, removed and moved at any time, a run or not; only a converting row stays
// where it is and in the list. Rows come and go through the model's insert, remove and
// move calls, so that selections and persistent indexes follow them.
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
    // The row's index, or -1.
    int rowWithId(quint64 id) const;

    // Whether removeRow would take the row now, and moveRow would move it or move it aside:
    // a row that is there and not converting. What cannot act shows so before it is asked.
    bool mayChangeRow(int row) const;

    // Each returns whether the list changed. A converting row is neither removed nor moved,
    // nor moved aside by another row.
    bool removeRow(int row);
    // Every row but the converting ones.
    bool removeAllRows();
    // The row at from takes the place to, the rows between moving by one towards from.
    bool moveRow(int from, int to);

    // The road of a conversion, by row id, as the scheduler reports it; a row starts with
    // the settings it converts with.
    void startRow(quint64 id, const QString &outputPath, SharedOptional<Job> runningJob = {},
                  const QString &partPath = {});
    void showProgress(quint64 id, const ConversionProgress &progress);
    void finishRow(quint64 id, const ConversionOutcome &outcome);
    // Gives the row settings of its own, or (none) takes them back; a converting row keeps
    // what it converts with. Returns whether the row changed.
    bool setOwnJob(int row, SharedOptional<Job> job);
    // The panel's choices: a Ready row whose own settings choose another format than the
    // panel's says so. The views are told when the panel's format may have changed.
    void followPanel(const Configuration &panelChoices);
    void panelChanged();

    // Ready again: a converting row whose run was stopped, or a Completed or Error row to
    // be converted once more (its next output takes a free name as usual). A row without
    // a media record (a failed row that came back from the saved list) is examined first
    // (examinationAsked), and its probe decides again. A file that could not be described
    // stays as it is. Returns whether the row changed.
    bool makeReady(quint64 id);
    // The converting row has reported no progress for a while; its next progress clears it.
    void markStalled(quint64 id);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The row being examined has become Ready or Unsupported, or has left the list.
    void rowExamined(quint64 id);
    // The row has been made ready again without a media record: it is being examined, and
    // whoever probes the list's files probes it.
    void examinationAsked(quint64 id);
    // The list has changed in a way worth keeping over a crash: a row came, went, moved,
    // settled, started, finished, was made ready again or given settings of its own.
    // Progress is no such change.
    void queueChanged();

private:
    // Changes the row in place and tells the views; false when there is no such row.
    template <typename Change>
    bool changeRow(int row, Change change);
    // Changes what only shows, such as progress: the views hear only of the cells whose
    // look changed, so that a row's other texts are not laid out again a few times a second.
    template <typename Change>
    void changeShownCells(int row, Change change);
    QVariantList cellLook(int row, int column) const;
    QString shownText(const ConversionRow &row, ListColumn column) const;

    ConversionRows conversionRows;
    quint64 lastId = 0;
    const Configuration *panel = nullptr;
};
