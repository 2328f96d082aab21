#pragma once

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class ConversionList;
struct Configuration;
struct ConversionRow;
struct ConverterCapabilities;
class Desktop;
class ListControl;
class PreviewRunner;
class ProbeQueue;
class QPoint;
class QWidget;

// What the user does to the file list with the buttons, the mouse and the list's context
// menu: adding files, removing and moving the selected rows, and looking at or opening a
// row's file. The list's own rules decide what may change; each action also says whether
// it can act now, so that what cannot shows disabled.
class FileListActions
{
public:
    // panel: the option panel's choices, which "Apply Current Settings" gives to rows.
    // converter: what the installed ffmpeg can do, which a preview's command is fitted to.
    FileListActions(QWidget &owner, ListControl &view, ConversionList &files, ProbeQueue &probes, Desktop &desktop,
                    const Configuration &panel, const ConverterCapabilities &converter);
    ~FileListActions();

    // "Add Files": the files chosen in the file dialog, in their order.
    void onAddFiles();
    // "Add Folder": the media files inside the chosen folder and its subfolders.
    void onAddFolder();
    // Dropped files, and the media files inside dropped folders.
    void onDropFiles(const QStringList &paths);
    // Lists the files, and the files inside the folders once they are walked; the walk and
    // the probes go on while the window does.
    void addFiles(const QStringList &paths);

    // Removes every selected row that may go.
    void removeSelectedRows();
    void removeAllRows();
    // Moves the selected rows one place up or down together; nothing moves when one of
    // them, or a row they would pass, may not.
    void moveRowsUp();
    void moveRowsDown();
    // Of the focused row (ListControl::focusedRow): the error of a failed row, the streams
    // of a Ready or Completed one.
    void showRowDetails();
    // Of the focused row: the output of a Completed row, the input of any other, handed
    // to the desktop; a file that no program opens is told.
    void openRowFile();
    // The folder that holds the file openRowFile opens.
    void openRowFolder();
    // "Preview": a sample of the focused row, converted as its run would convert it, in
    // the desktop's player (PreviewRunner.h).
    void previewRow();
    // Stops the previews' conversions and removes their samples, before the program ends.
    void stopPreviews();

    bool canRemove() const;
    bool canMoveUp() const;
    bool canMoveDown() const;
    bool canShowDetails() const;
    bool canOpen() const;
    bool canPreview() const;

    // The context menu of the rows, at that place of the screen: one entry per row of
    // its table, each enabled when it can act.
    void showRowMenu(const QPoint &globalPosition);

    // The row menu's entries, each for every selected row that is not converting.
    // "Apply Current Settings": the panel's settings as they stand now become the row's own.
    void applyPanelSettings();
    // "Forget Own Settings": the row takes the panel's settings again when it starts.
    void forgetOwnSettings();
    // "Convert Again": a Completed or Error row is Ready once more (ConversionList::makeReady).
    void convertAgain();
    bool canApplyPanelSettings() const;
    bool canForgetOwnSettings() const;
    bool canConvertAgain() const;

private:
    bool anySelectedRow(const std::function<bool(const ConversionRow &)> &holds) const;
    // The selected rows in the order they move one place by step (-1 up, +1 down); none
    // when they cannot.
    QList<int> rowsToMove(int step) const;
    void moveRows(int step);
    // The path openRowFile opens; empty without a focused row.
    QString focusedFile() const;
    void handToDesktop(const QString &path);

    QWidget &owner;
    ListControl &view;
    ConversionList &files;
    ProbeQueue &probes;
    Desktop &desktop;
    // Expires with these actions, for the desktop's answers that come later.
    std::shared_ptr<int> lifetime = std::make_shared<int>();
    const Configuration &panel;
    std::unique_ptr<PreviewRunner> previews;
};
