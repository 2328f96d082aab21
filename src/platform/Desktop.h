#pragma once

#include <QString>
#include <QStringList>

class QUrl;
class QWidget;

// Everything the windows ask of the desktop: modal messages and dialogs, pages and files
// opened in the user's programs, whether the computer is online. The program uses QtDesktop; tests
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

    // The files the user picks in a file-open dialog (several at once, each must exist,
    // every file offered); empty when the dialog is cancelled.
    virtual QStringList chooseFilesToOpen(QWidget *owner, const QString &title) = 0;

    // Hands the file to the program the user opens such files with; whether that
    // works is not examined.
    virtual void openFile(const QString &path) = 0;
};
