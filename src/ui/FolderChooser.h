#pragma once

#include <QFileDialog>

#include <memory>

class QSettings;

// "Select Folder": a modal chooser of one existing folder that remembers the folders
// accepted earlier and how its file list was shown (FolderHistory). It offers the
// remembered folders in its history list, accepts only a folder that can be used
// (FolderRefusal) and otherwise says why (refused) and stays open.
//
// Qt's own dialog rather than the desktop's, since only Qt's lets a program offer its
// history and view mode.
class FolderChooser final : public QFileDialog
{
    Q_OBJECT

public:
    // The chooser's title, which its messages carry too.
    static const QString title;

    // Opens in initialFolder, or in the user's home folder when that is empty or gone.
    explicit FolderChooser(const QString &initialFolder, QWidget *parent = nullptr);
    // Keeps the view mode for the next chooser.
    ~FolderChooser() override;

    // The accepted folder's full path; empty before a folder has been accepted.
    QString chosenFolder() const;

    void accept() override;

signals:
    // The folder the user chose cannot be used, for the reason given; the chooser stays open.
    void refused(const QString &reason);

private:
    void remember();

    std::unique_ptr<QSettings> store;
    QString chosen;
};
