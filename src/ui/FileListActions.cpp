#include "ui/FileListActions.h"

#include "list/ConversionList.h"
#include "list/FileProbe.h"
#include "list/FolderFiles.h"
#include "list/ProbeQueue.h"
#include "ui/Desktop.h"
#include "ui/ListControl.h"

#include <QFileInfo>

FileListActions::FileListActions(QWidget &owner, ListControl &view, ConversionList &files, ProbeQueue &probes,
                                 Desktop &desktop)
    : owner(owner)
    , view(view)
    , files(files)
    , probes(probes)
    , desktop(desktop)
{
}

void FileListActions::onAddFiles()
{
    // The file dialog gives files; each is listed, whatever its probe finds.
    probes.addPaths(desktop.chooseFilesToOpen(&owner, QStringLiteral("Add Media File(s) to Convert...")));
}

void FileListActions::onAddFolder()
{
    const QString folder = desktop.chooseFolderToAdd(&owner, QStringLiteral("Add a Folder of Media Files..."));
    if (!folder.isEmpty())
        addFiles({folder});
}

void FileListActions::onDropFiles(const QStringList &paths)
{
    addFiles(paths);
}

void FileListActions::addFiles(const QStringList &paths)
{
    QList<NamedFile> files;
    for (const QString &path : paths) {
        if (QFileInfo(path).isDir())
            files += filesInFolder(path);
        else
            files.append({displayNameOf(path), path});
    }
    probes.addFiles(files);
}

void FileListActions::removeSelectedRow()
{
    files.removeRow(view.selectedRow());
}

void FileListActions::removeAllRows()
{
    files.removeAllRows();
}

void FileListActions::moveRowUp()
{
    const int row = view.selectedRow();
    if (row > 0)
        exchangeSelectedWith(row - 1);
}

void FileListActions::moveRowDown()
{
    const int row = view.selectedRow();
    if (row >= 0 && row < files.rows().count() - 1)
        exchangeSelectedWith(row + 1);
}

void FileListActions::exchangeSelectedWith(int row)
{
    const int selected = view.selectedRow();
    if (!files.exchangeRows(selected, row))
        return;
    // The selection follows the row that moved.
    view.setRowSelected(selected, false);
    view.setRowSelected(row, true);
}

void FileListActions::showRowDetails()
{
    const int row = view.selectedRow();
    if (row < 0)
        return;
    const ConversionRow &details = files.rows().at(row);
    switch (details.rowState) {
    case RowState::Failed:
        desktop.showMessage(&owner, QStringLiteral("Error Description"), details.errorText,
                            Desktop::MessageIcon::Warning);
        break;
    case RowState::Ready:
        desktop.showMessage(&owner, QStringLiteral("Media File Information"), details.mediaInfo,
                            Desktop::MessageIcon::Information);
        break;
    case RowState::Completed:
        // Its output may carry a number that tells it from a file that was there before.
        desktop.showMessage(&owner, QStringLiteral("Media File Information"),
                            QStringLiteral("Converted to \"%1\"\n\n%2%3")
                                .arg(details.outputPath,
                                     details.errorText.isEmpty() ? QString() : details.errorText + QStringLiteral("\n\n"),
                                     details.mediaInfo),
                            Desktop::MessageIcon::Information);
        break;
    case RowState::Converting:
    case RowState::Examining:
        break;
    }
}

void FileListActions::openRowFile()
{
    const int row = view.selectedRow();
    if (row < 0)
        return;
    const ConversionRow &file = files.rows().at(row);
    desktop.openFile(file.rowState == RowState::Completed ? file.outputPath : file.inputPath);
}
