#pragma once

#include "ui/Desktop.h"
#include "ui/ProcessControl.h"

#include <QStringList>

#include <functional>

// Stands in for the desktop and the process in widget tests: answers at once and
// records every call in order, as "message <caption>: <text>", "online?",
// "open <url>", "choose files <title>", "choose folder to add <title>", "open file <path>", "choose folder <initial folder>",
// "run <program> <argument>...", "ask <title>", "choose file to save <suggested name>" and
// "exit <code>".
class RecordingDesktop final : public Desktop, public ProcessControl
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
    void exitProcess(int exitCode) override;

    QStringList calls;
    // The answer to isOnline.
    bool online = true;
    // The answer to chooseFilesToOpen, and the name filters it was last given.
    QStringList filesToChoose;
    QStringList offeredFilters;
    // The answer to chooseFolderToAdd: empty stands for a cancelled dialog.
    QString folderToAdd;
    // The answer to openFile: whether a program takes the file.
    bool opensFiles = true;
    // The answer to chooseFolder: empty stands for a cancelled chooser.
    QString folderToChoose;
    // The answer to askText: empty stands for a cancelled question.
    QString textToType;
    // The answer to chooseFileToSave: empty stands for a cancelled dialog.
    QString fileToSave;
    // Runs as each call arrives, for tests that look at the world at that moment.
    std::function<void(const QString &call)> observer;

private:
    void record(const QString &call);
};
