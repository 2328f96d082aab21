#include "list/ConversionList.h"

#include "engine/ProgressParser.h"
#include "engine/RunCounters.h"
#include "list/FileSize.h"
#include "list/MediaProbe.h"
#include "platform/Desktop.h"
#include "ui/BusyCursor.h"
#include "ui/ListControl.h"


namespace {

struct ListColumn
{
    QStringView header;
    int width; // pixels
    Qt::Alignment alignment;
};

// Column 0 is never shown; it only anchors the row.
constexpr ListColumn listColumns[] {
    {u"", 0, Qt::AlignLeft},
    {u"File Name", 180, Qt::AlignLeft},
    {u"Time", 60, Qt::AlignLeft},
    {u"Size", 70, Qt::AlignLeft},
    {u"New Size", 70, Qt::AlignLeft},
    {u"Status", 80, Qt::AlignHCenter},
};

// Files this small hold no media worth a probe.
constexpr quint64 probeThreshold = 1024;
constexpr quint64 bytesPerMegabyte = 1024 * 1024;
// Cell texts travel between rows through a buffer of this many units.
constexpr qsizetype cellTextCapacity = 512;

const QString readyText = QStringLiteral("Ready");
const QString unsupportedText = QStringLiteral("Unsupported");
const QString unsupportedReason = QStringLiteral("Unsupported media format.");

QString displayNameOf(const QString &path)
{
    return path.sliced(path.lastIndexOf(u'/') + 1);
}

} // namespace

ConversionList::ConversionList(QWidget &owner, ListControl &view, Desktop &desktop, RunCounters &run)
    : owner(owner)
    , view(view)
    , desktop(desktop)
    , run(run)
{
}

void ConversionList::createListColumns()
{
    for (const ListColumn &column : listColumns)
        view.insertColumn(view.columnCount(), column.header.toString(), column.width, column.alignment);
}

void ConversionList::addFile(const QString &displayName, const QString &inputPath)
{
    ConversionRow row;
    row.inputPath = inputPath;
    row.errorText = unsupportedReason;
    const int index = view.insertRow(view.rowCount(), QStringLiteral("x"));
    view.setCellText(index, fileNameColumn, displayName);

    const quint64 size = fileSize(inputPath);
    view.setCellText(index, sizeColumn, QString::number(size / bytesPerMegabyte) + QStringLiteral(" MB"));
    view.setCellText(index, newSizeColumn, QString());

    if (size > probeThreshold) {
        const ProbeResult probe = probeMedia(inputPath);
        row.mediaInfo = probe.mediaInfo;
        view.setCellText(index, timeColumn, probe.durationText);
        if (!probe.durationText.isEmpty()) {
            view.setCellText(index, statusColumn, readyText);
            row.rowState = RowState::Ready;
            row.durationSeconds = durationToSeconds(probe.durationText);
            conversionRows.append(std::move(row));
            return;
        }
    }
    view.setCellText(index, statusColumn, unsupportedText);
    row.rowState = RowState::Failed;
    row.durationSeconds = 0;
    conversionRows.append(std::move(row));
}

void ConversionList::addFiles(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    const BusyCursor busy;
    for (const QString &path : paths)
        addFile(displayNameOf(path), path);
    view.viewport()->update();
}

void ConversionList::onAddFiles()
{
    addFiles(desktop.chooseFilesToOpen(&owner, QStringLiteral("Add Media File(s) to Convert...")));
}

void ConversionList::onDropFiles(const QStringList &paths)
{
    addFiles(paths);
}

void ConversionList::removeSelectedRow()
{
    const int row = view.selectedRow();
    if (row < 0 || row < run.lastStartedRow || isRunning(conversionRows.at(row).rowState))
        return;
    view.deleteRow(row);
    conversionRows.remove(row);
}

void ConversionList::removeAllRows()
{
    if (run.conversionActive != 0)
        return;
    view.deleteAllRows();
    conversionRows.removeAll();
}

void ConversionList::moveRowUp()
{
    const int row = view.selectedRow();
    if (row > 0)
        swapRows(row, row - 1);
}

void ConversionList::moveRowDown()
{
    const int row = view.selectedRow();
    if (row >= 0 && row < view.rowCount() - 1)
        swapRows(row, row + 1);
}

void ConversionList::swapRows(int from, int to)
{
    if (isRunning(conversionRows.at(from).rowState) || isRunning(conversionRows.at(to).rowState))
        return;
    if (!conversionRows.exchange(from, to))
        return;
    for (int column = fileNameColumn; column < view.columnCount(); ++column) {
        const QString fromText = view.cellText(from, column, cellTextCapacity);
        view.setCellText(from, column, view.cellText(to, column, cellTextCapacity));
        view.setCellText(to, column, fromText);
    }
    view.setRowSelected(from, false);
    view.setRowSelected(to, true);
}

void ConversionList::showRowDetails()
{
    const int row = view.selectedRow();
    if (row < 0)
        return;
    const ConversionRow &details = conversionRows.at(row);
    switch (details.rowState) {
    case RowState::Failed:
        desktop.showMessage(&owner, QStringLiteral("Error Description"), details.errorText,
                            Desktop::MessageIcon::Warning);
        break;
    case RowState::Ready:
    case RowState::Completed:
        desktop.showMessage(&owner, QStringLiteral("Media File Information"), details.mediaInfo,
                            Desktop::MessageIcon::Information);
        break;
    case RowState::Converting:
        break;
    }
}

void ConversionList::openRowFile()
{
    const int row = view.selectedRow();
    if (row < 0)
        return;
    const ConversionRow &file = conversionRows.at(row);
    desktop.openFile(file.rowState == RowState::Completed ? file.outputPath : file.inputPath);
}

void ConversionList::startRow(int row, const QString &outputPath)
{
    conversionRows.setRowState(row, RowState::Converting);
    view.showCellProgress(row, statusColumn);
    view.setCellProgress(row, statusColumn, 0);
    conversionRows.setOutputPath(row, outputPath);
}

void ConversionList::showProgress(int row, const QString &newSizeText, int percent)
{
    view.setCellText(row, newSizeColumn, newSizeText);
    view.setCellProgress(row, statusColumn, percent);
}

void ConversionList::finishRow(int row, const ConversionOutcome &outcome)
{
    conversionRows.setRowState(row, outcome.rowState);
    if (outcome.rowState == RowState::Failed)
        conversionRows.setErrorText(row, outcome.errorText);
    // The text first, so that the cell shows it as soon as the bar is gone.
    view.setCellText(row, statusColumn, outcome.statusText);
    view.hideCellProgress(row, statusColumn);
}

void ConversionList::putBackToReady(int row)
{
    conversionRows.setRowState(row, RowState::Ready);
    view.hideCellProgress(row, statusColumn);
}
