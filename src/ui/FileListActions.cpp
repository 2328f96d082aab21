/*
 * Turns the user's commands on the file list into calls on the list, the probe queue, the desktop
 * and the preview runner. Commands on rows take no row number: they ask the view for its selected
 * or focused rows and use the answer directly as indexes into files.rows(), so the view has to
 * show the list in its own order. Const queries tell whether a command can act, and a table pairs
 * the two for the context menu.
 */
#include "ui/FileListActions.h"

#include "catalogue/InputExtensions.h"
#include "job/PanelJob.h"
#include "list/ConversionList.h"
#include "list/FileProbe.h"
#include "list/ProbeQueue.h"
#include "list/RowCells.h"
#include "ui/Desktop.h"
#include "ui/ListControl.h"
#include "ui/PreviewRunner.h"

#include <QFileInfo>
#include <QMenu>

#include <algorithm>

namespace {

// The context menu of the rows: an entry's text, whether it can act now, and what it
// does. An action on the selected rows is one more row of this table.
struct RowMenuEntry
{
    QStringView label;
    bool (FileListActions::*canAct)() const;
    void (FileListActions::*act)();
};

// The order here is the order of the entries in the menu.
constexpr RowMenuEntry rowMenu[] {
    {u"Details\u2026", &FileListActions::canShowDetails, &FileListActions::showRowDetails},
    {u"Open", &FileListActions::canOpen, &FileListActions::openRowFile},
    {u"Open Containing Folder", &FileListActions::canOpen, &FileListActions::openRowFolder},
    {u"Preview", &FileListActions::canPreview, &FileListActions::previewRow},
    {u"Apply Current Settings", &FileListActions::canApplyPanelSettings, &FileListActions::applyPanelSettings},
    {u"Forget Own Settings", &FileListActions::canForgetOwnSettings, &FileListActions::forgetOwnSettings},
    {u"Convert Again", &FileListActions::canConvertAgain, &FileListActions::convertAgain},
    {u"Remove", &FileListActions::canRemove, &FileListActions::removeSelectedRows},
};

// What "Add Files" offers: the media files first, in either case of their extensions
// (file names are told apart by case here), then every file.
QStringList addFilesFilters()
{
    QStringList patterns;
    for (const QString &extension : mediaFileExtensions()) {
        patterns << QStringLiteral("*.") + extension;
        if (extension.toUpper() != extension)
            patterns << QStringLiteral("*.") + extension.toUpper();
    }
    return {QStringLiteral("Media files (%1)").arg(patterns.join(u' ')), QStringLiteral("All Files (*)")};
}

} // namespace

FileListActions::FileListActions(QWidget &owner, ListControl &view, ConversionList &files, ProbeQueue &probes,
                                 Desktop &desktop, const Configuration &panel, const ConverterCapabilities &converter)
    : owner(owner)
    , view(view)
    , files(files)
    , probes(probes)
    , desktop(desktop)
    , panel(panel)
    , previews(std::make_unique<PreviewRunner>(owner, desktop, panel, converter))
{
}

// Defined here because the unique_ptr needs the complete PreviewRunner to delete it, and the
// header only declares that class.
FileListActions::~FileListActions() = default;

bool FileListActions::canPreview() const
{
    // Without a selection this is -1, which must be ruled out before it serves as an index.
    const int row = view.focusedRow();
    return row >= 0 && files.rows().at(row).rowState != RowState::Examining && !files.rows().at(row).unsupported;
}

void FileListActions::previewRow()
{
    const int row = view.focusedRow();
    if (row >= 0)
        previews->preview(files.rows().at(row));
}

void FileListActions::stopPreviews()
{
    previews->stopAll();
}

void FileListActions::onAddFiles()
{
    // The file dialog gives files; each is listed, whatever its probe finds.
    probes.addPaths(desktop.chooseFilesToOpen(&owner, QStringLiteral("Add Media File(s) to Convert..."),
                                              addFilesFilters()));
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
    probes.addFilesAndFolders(paths);
}

void FileListActions::removeSelectedRows()
{
    // This is a copy in ascending order, so removals cannot change it while the loop runs. With
    // rows 1, 3 and 4 selected, 4 goes first, then 3, then 1; starting with 1 would turn row 3
    // into row 2, and the loop would then hit the wrong one.
    QList<int> rows = view.selectedRows();
    // From the bottom, so that the rows still to go keep their indexes.
    std::reverse(rows.begin(), rows.end());
    for (int row : rows)
        files.removeRow(row);
}

void FileListActions::removeAllRows()
{
    files.removeAllRows();
}

void FileListActions::moveRowsUp()
{
    moveRows(-1);
}

void FileListActions::moveRowsDown()
{
    moveRows(+1);
}

// An empty result stands both for no selection and for a move that is not allowed. With rows 2 and
// 3 selected and step -1, rows 1, 2 and 3 must be free to change, and the order is 2, 3; with step
// +1 it takes rows 2, 3 and 4, and the order is 3, 2.
QList<int> FileListActions::rowsToMove(int step) const
{
    QList<int> rows = view.selectedRows();
    // Each selected row trades places with its neighbour: both must be free to move.
    for (int row : rows) {
        // The neighbour of the top row is -1 on the way up, and that of the bottom row is the row
        // count on the way down, so the ends of the list depend on mayChangeRow's answer for an
        // index outside it.
        if (!files.mayChangeRow(row) || !files.mayChangeRow(row + step))
            return {};
    }
    // The row nearest the way they go moves first, so that a block moves as one.
    if (step > 0)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

void FileListActions::moveRows(int step)
{
    QList<int> rows = rowsToMove(step);
    // Taken by reference, so that the list ends up holding the new places for selectRows. Moving 2
    // and 3 up runs 2 to 1, then 3 to 2, and leaves 1 and 2 to select.
    for (int &row : rows) {
        // A model move of one place, so that the view's selection follows the row.
        files.moveRow(row, row + step);
        row += step;
    }
    // The selection follows the rows that moved.
    if (!rows.isEmpty())
        view.selectRows(rows);
}

bool FileListActions::canRemove() const
{
    const QList<int> rows = view.selectedRows();
    return std::any_of(rows.begin(), rows.end(), [this](int row) { return files.mayChangeRow(row); });
}

bool FileListActions::canMoveUp() const
{
    // Asks the same function that moveRows acts on, so that the enabled state and the move follow
    // one rule.
    return !rowsToMove(-1).isEmpty();
}

bool FileListActions::canMoveDown() const
{
    return !rowsToMove(+1).isEmpty();
}

bool FileListActions::canShowDetails() const
{
    const int row = view.focusedRow();
    return row >= 0 && !isRunning(files.rows().at(row).rowState)
        && files.rows().at(row).rowState != RowState::Examining;
}

bool FileListActions::canOpen() const
{
    // Whether the file still exists is not asked here; handToDesktop finds out on opening.
    return view.focusedRow() >= 0;
}

void FileListActions::showRowDetails()
{
    const int row = view.focusedRow();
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
    // All three texts go into one arg() call, which fills the places in a single pass, so a path
    // that contains "%2" is not mistaken for a place to fill. An error text, when there is one,
    // gets its own paragraph.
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
        if (details.stalled)
            desktop.showMessage(&owner, QStringLiteral("Conversion Stalled"), stallText(details),
                                Desktop::MessageIcon::Warning);
        break;
    case RowState::Examining:
        break;
    }
}

QString FileListActions::focusedFile() const
{
    const int row = view.focusedRow();
    if (row < 0)
        return {};
    const ConversionRow &file = files.rows().at(row);
    return file.rowState == RowState::Completed ? file.outputPath : file.inputPath;
}

void FileListActions::openRowFile()
{
    const QString path = focusedFile();
    if (!path.isEmpty())
        handToDesktop(path);
}

void FileListActions::openRowFolder()
{
    // The check in handToDesktop then applies to the folder, so it still opens after the file has
    // been deleted: for /media/a/clip.mkv only /media/a has to exist.
    const QString path = focusedFile();
    if (!path.isEmpty())
        handToDesktop(QFileInfo(path).absolutePath());
}

void FileListActions::handToDesktop(const QString &path)
{
    const QString caption = QStringLiteral("Open");
    if (!QFileInfo::exists(path)) {
        desktop.showMessage(&owner, caption, QStringLiteral("\"%1\" is no longer there.").arg(path),
                            Desktop::MessageIcon::Warning);
        return;
    }
    // The answer may come after these actions have gone with their window.
    desktop.openFile(&owner, path, [this, caption, path, alive = std::weak_ptr<int>(lifetime)](bool opened) {
        // What follows reads desktop and owner through this, so the test for expiry has to come
        // first. The captured weak pointer does not keep lifetime alive; it expires when that
        // member is destroyed.
        if (opened || alive.expired())
            return;
        desktop.showMessage(&owner, caption,
                            QStringLiteral("No program on this computer opens \"%1\".").arg(QFileInfo(path).fileName()),
                            Desktop::MessageIcon::Information);
    });
}

void FileListActions::showRowMenu(const QPoint &globalPosition)
{
    QMenu menu(&owner);
    for (const RowMenuEntry &entry : rowMenu) {
        QAction *action = menu.addAction(entry.label.toString());
        action->setEnabled((this->*entry.canAct)());
        QObject::connect(action, &QAction::triggered, &menu, [this, act = entry.act] { (this->*act)(); });
    }
    // Blocks until the menu closes, so the local menu and the connections bound to it last as long
    // as they are needed.
    menu.exec(globalPosition);
}

void FileListActions::applyPanelSettings()
{
    // Built once before the loop, so that every selected row gets the same settings.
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
        // A wider test than canConvertAgain's: one finished row enables the command, and then
        // every selected row that is not running is handed to makeReady.
        if (!isRunning(selected.rowState))
            files.makeReady(selected.id);
    }
}

bool FileListActions::canApplyPanelSettings() const
{
    return anySelectedRow([](const ConversionRow &row) { return !isRunning(row.rowState); });
}

bool FileListActions::canForgetOwnSettings() const
{
    return anySelectedRow([](const ConversionRow &row) { return !isRunning(row.rowState) && row.ownJob; });
}

bool FileListActions::canConvertAgain() const
{
    return anySelectedRow([](const ConversionRow &row) {
        return row.rowState == RowState::Completed || (row.rowState == RowState::Failed && !row.unsupported);
    });
}

bool FileListActions::anySelectedRow(const std::function<bool(const ConversionRow &)> &holds) const
{
    const QList<int> rows = view.selectedRows();
    // False for an empty selection, which disables the commands that rely on it.
    return std::any_of(rows.begin(), rows.end(), [&](int row) { return holds(files.rows().at(row)); });
}
