/*
 * Carries out each desktop request with the matching Qt call, keeping no state between calls.
 */
#include "platform/QtDesktop.h"

#include "platform/Connectivity.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

void QtDesktop::showMessage(QWidget *owner, const QString &caption, const QString &text,
                            MessageIcon icon)
{
    // Every icon other than Warning is shown as Information.
    const QMessageBox::Icon shown =
        icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::Information;
    QMessageBox box(shown, caption, text, QMessageBox::Ok, owner);
    // Returns when the box is closed; events are served meanwhile.
    box.exec();
}

void QtDesktop::openUrl(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

bool QtDesktop::isOnline()
{
    return isConnectedToInternet();
}

QStringList QtDesktop::chooseFilesToOpen(QWidget *owner, const QString &title)
{
    // No folder is proposed: the dialog opens where the desktop last left it.
    return QFileDialog::getOpenFileNames(owner, title, QString(), QStringLiteral("All Files (*)"));
}

void QtDesktop::openFile(const QString &path)
{
    // Made from a local path, so that "#" or "?" in a file name stays part of the name.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
