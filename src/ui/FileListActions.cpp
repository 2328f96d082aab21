#include "ui/FileListActions.h"

#include "job/PanelJob.h"
#include "list/ConversionList.h"
#include "list/FileProbe.h"
#include "list/FolderFiles.h"
#include "list/ProbeQueue.h"
#include "ui/Desktop.h"
#include "ui/ListControl.h"

#include <QFileInfo>

FileListActions::FileListActions(QWidget &owner, ListControl &view, ConversionList &files, ProbeQueue &probes,
                                 Desktop &desktop, const Configuration &panel)
    : owner(owner)
    , view(view)
    , files(files)
    , probes(probes)
    , desktop(desktop)
    , panel(panel)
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
    // The list moves the row as a model move, so the selection follows it.
    files.moveRow(view.selectedRow(), row);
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
                            QStringLiteral("Converted to \"%1\"\n\n%2").arg(details.outputPath, details.mediaInfo),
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

void FileListActions::applyPanelSettings()
{
    const Job job = jobFromConfiguration(panel);
    for (int row : view.selectedRows())
        files.setOwnJob(row, job);
}

void FileListActions::forgetOwnSettings()
{
    for (int row : view.selectedRows())
        files.setOwnJob(row, std::nullopt);
}

void FileListActions::convertAgain()
{
    for (int row : view.selectedRows()) {
        // A converting row goes on converting.
        const ConversionRow &selected = files.rows().at(row);
        if (!isRunning(selected.rowState))
            files.makeReady(selected.id);
    }
}
