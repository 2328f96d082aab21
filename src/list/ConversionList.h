#pragma once

#include "list/ConversionRows.h"

#include <QString>
#include <QStringList>

class Desktop;
class ListControl;
class QWidget;
struct ConversionOutcome;
struct RunCounters;

// The files to convert: the rows and the list control that shows them, kept in step.
// Every operation runs on the user-interface thread. The refusals keep the index of a
// running row naming that row: a running row is never removed or exchanged, no row in
// front of the row started last is removed during a run, and the list is not emptied
// during a run.
class ConversionList
{
public:
    enum Column { anchorColumn, fileNameColumn, timeColumn, sizeColumn, newSizeColumn, statusColumn };

    ConversionList(QWidget &owner, ListControl &view, Desktop &desktop, RunCounters &run);

    void createListColumns();

    const ConversionRows &rows() const { return conversionRows; }

    // Appends a row for the file and probes it: it becomes "Ready" when it is larger
    // than 1 024 bytes and the probe finds its duration, "Unsupported" otherwise.
    void addFile(const QString &displayName, const QString &inputPath);
    // Adds files in the given order under the names after their last "/", with the busy
    // cursor shown while they are probed.
    void addFiles(const QStringList &paths);

    void onAddFiles();
    void onDropFiles(const QStringList &paths);
    void removeSelectedRow();
    void removeAllRows();
    void moveRowUp();
    void moveRowDown();
    void swapRows(int from, int to);
    void showRowDetails();
    void openRowFile();

    // The road of a conversion, as the scheduler and its workers change a row.
    void startRow(int row, const QString &outputPath);
    void showProgress(int row, const QString &newSizeText, int percent);
    void finishRow(int row, const ConversionOutcome &outcome);
    void putBackToReady(int row);

private:
    QWidget &owner;
    ListControl &view;
    Desktop &desktop;
    RunCounters &run;
    ConversionRows conversionRows;
};
