#pragma once

#include <QStringList>

class ConversionList;
struct Configuration;
class Desktop;
class ListControl;
class ProbeQueue;
class QWidget;

// What the user does to the file list with the buttons and the mouse: adding files,
// removing and moving the selected row, and looking at or opening its file. The list's
// own rules decide what may change; these find the selected row and ask the desktop.
class FileListActions
{
public:
    // panel: the option panel's choices, which "Apply Current Settings" gives to rows.
    FileListActions(QWidget &owner, ListControl &view, ConversionList &files, ProbeQueue &probes, Desktop &desktop,
                    const Configuration &panel);

    // "Add Files": the files chosen in the file dialog, in their order.
    void onAddFiles();
    // "Add Folder": the media files inside the chosen folder and its subfolders.
    void onAddFolder();
    // Dropped files, and the media files inside dropped folders.
    void onDropFiles(const QStringList &paths);
    // Lists the files, and the files inside the folders, at once; they are probed while
    // the window goes on.
    void addFiles(const QStringList &paths);

    void removeSelectedRow();
    void removeAllRows();
    void moveRowUp();
    void moveRowDown();
    // A right click: the error of a failed row, the streams of a Ready or Completed one.
    void showRowDetails();
    // A double click: the output of a Completed row, the input of any other.
    void openRowFile();

    // The row menu's entries, each for every selected row that is not converting.
    // "Apply Current Settings": the panel's settings as they stand now become the row's own.
    void applyPanelSettings();
    // "Forget Own Settings": the row takes the panel's settings again when it starts.
    void forgetOwnSettings();
    // "Convert Again": a Completed or Error row is Ready once more.
    void convertAgain();

private:
    void exchangeSelectedWith(int row);

    QWidget &owner;
    ListControl &view;
    ConversionList &files;
    ProbeQueue &probes;
    Desktop &desktop;
    const Configuration &panel;
};
