#include "ui/QtDesktop.h"

#include "platform/Connectivity.h"
#include "ui/FolderChooser.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

void QtDesktop::showMessage(QWidget *owner, const QString &caption, const QString &text,
                            MessageIcon icon)
{
    const QMessageBox::Icon shown =
        icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::Information;
    QMessageBox box(shown, caption, text, QMessageBox::Ok, owner);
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

QStringList QtDesktop::chooseFilesToOpen(QWidget *owner, const QString &title, const QStringList &filters)
{
    // No folder is proposed: the dialog opens where the desktop last left it.
    return QFileDialog::getOpenFileNames(owner, title, QString(), filters.join(QStringLiteral(";;")));
}

QString QtDesktop::chooseFolderToAdd(QWidget *owner, const QString &title)
{
    return QFileDialog::getExistingDirectory(owner, title);
}

void QtDesktop::openFile(QWidget *owner, const QString &path, std::function<void(bool opened)> answered)
{
    // xdg-open says by its exit status whether a program took the file, which
    // QDesktopServices does not. It runs beside the window, owned by it: should the
    // window go first, it is stopped and reaped with it.
    auto *opener = new QProcess(owner);
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({path});
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, answered](int exitCode, QProcess::ExitStatus status) {
                         answered(status == QProcess::NormalExit && exitCode == 0);
                         opener->deleteLater();
                     });
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, answered](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        answered(false);
        opener->deleteLater();
    });
    opener->start();
}

QString QtDesktop::chooseFolder(QWidget *owner, const QString &initialFolder)
{
    FolderChooser chooser(initialFolder, owner);
    QObject::connect(&chooser, &FolderChooser::refused, &chooser, [&](const QString &reason) {
        showMessage(&chooser, FolderChooser::title, reason, MessageIcon::Warning);
    });
    return chooser.exec() == QDialog::Accepted ? chooser.chosenFolder() : QString();
}

void QtDesktop::runHiddenTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.setProgram(program);
    tool.setArguments(arguments);
    tool.setStandardInputFile(QProcess::nullDevice());
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.setStandardErrorFile(QProcess::nullDevice());
    // Detached: the tool is reaped by the system, not by this process, and nothing here
    // waits for it.
    tool.startDetached();
}

QString QtDesktop::askText(QWidget *owner, const QString &title, const QString &question)
{
    return QInputDialog::getText(owner, title, question);
}

QString QtDesktop::chooseFileToSave(QWidget *owner, const QString &title, const QString &suggestedName)
{
    return QFileDialog::getSaveFileName(owner, title, suggestedName, QStringLiteral("Presets (*.json);;All Files (*)"));
}
