#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QUrl;
class QWidget;

// Everything the windows ask of the desktop: modal messages and dialogs, pages and files
// opened in the user's programs, whether the computer is online, helper tools run. The program uses QtDesktop; tests
// put a recording stand-in in its place, so nothing blocks or leaves the machine.
class Desktop
{
public:
    enum class MessageIcon { Information, Warning };

    virtual ~Desktop() = default;

    // A modal message with a single OK button, owned by the given window.
    virtual void showMessage(QWidget *owner, const QString &caption, const QString &text,
                             MessageIcon icon) = 0;

    // Hands the address to the user's browser; whether that works is not examined.
    virtual void openUrl(const QUrl &url) = 0;

    virtual bool isOnline() = 0;

    // The files the user picks in a file-open dialog (several at once, each must exist),
    // which offers the name filters ("Media files (*.mkv *.wav)"), the first one at first;
    // empty when the dialog is cancelled.
    virtual QStringList chooseFilesToOpen(QWidget *owner, const QString &title, const QStringList &filters) = 0;

    // The folder the user picks to add the files inside it; empty when the dialog is
    // cancelled.
    virtual QString chooseFolderToAdd(QWidget *owner, const QString &title) = 0;

    // Hands the file or folder to the program the user opens such files with, and
    // tells `answered` whether one took it; the answer may come later, and never comes
    // once the owner has gone.
    virtual void openFile(QWidget *owner, const QString &path, std::function<void(bool opened)> answered) = 0;

    // The folder the user accepts in the folder chooser, which opens in initialFolder
    // (the user's home folder when there is no such folder); empty when the chooser is
    // cancelled.
    virtual QString chooseFolder(QWidget *owner, const QString &initialFolder) = 0;

    // Starts the program hidden, without a shell, with no input and its output thrown
    // away, and returns at once; whether it runs or succeeds is not examined.
    virtual void runHiddenTool(const QString &program, const QStringList &arguments) = 0;

    // The line the user types in answer to the question; empty when the question is
    // cancelled.
    virtual QString askText(QWidget *owner, const QString &title, const QString &question) = 0;

    // The path the user picks in a file-save dialog that proposes suggestedName; empty
    // when the dialog is cancelled.
    virtual QString chooseFileToSave(QWidget *owner, const QString &title, const QString &suggestedName) = 0;
};
