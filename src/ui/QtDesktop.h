#pragma once

#include "ui/Desktop.h"

// The desktop as Qt reaches it: QMessageBox, QInputDialog, QFileDialog, the folder chooser,
// QDesktopServices, xdg-open, QProcess and the connectivity test of the core library.
class QtDesktop final : public Desktop
{
public:
    void showMessage(QWidget *owner, const QString &caption, const QString &text,
                     MessageIcon icon) override;
    void openUrl(const QUrl &url) override;
    bool isOnline() override;
    QStringList chooseFilesToOpen(QWidget *owner, const QString &title, const QStringList &filters) override;
    QString chooseFolderToAdd(QWidget *owner, const QString &title) override;
    void openFile(QWidget *owner, const QString &path, std::function<void(bool opened)> answered) override;
    QString chooseFolder(QWidget *owner, const QString &initialFolder) override;
    void runHiddenTool(const QString &program, const QStringList &arguments) override;
    QString askText(QWidget *owner, const QString &title, const QString &question) override;
    QString chooseFileToSave(QWidget *owner, const QString &title, const QString &suggestedName) override;
};
