/*
 * Answers desktop and process requests from preset fields without showing a dialog, starting a
 * program or ending the process. The overrides pass a line of text to record, which tells the
 * observer and then adds it to the list. Answer fields are read after that, so an observer can
 * still change the answer to the call it is seeing.
 */
#include "RecordingDesktop.h"

#include <QUrl>

void RecordingDesktop::record(const QString &call)
{
    // The observer runs before the line is added, so during its run the list holds just the
    // earlier calls.
    if (observer)
        observer(call);
    calls << call;
}

void RecordingDesktop::showMessage(QWidget *, const QString &caption, const QString &text, MessageIcon)
{
    record(QStringLiteral("message %1: %2").arg(caption, text));
}

void RecordingDesktop::openUrl(const QUrl &url)
{
    record(QStringLiteral("open ") + url.toString());
}

bool RecordingDesktop::isOnline()
{
    record(QStringLiteral("online?"));
    return online;
}

QStringList RecordingDesktop::chooseFilesToOpen(QWidget *, const QString &title, const QStringList &filters)
{
    // Stored before recording, so that an observer can already look at the filters of this call.
    offeredFilters = filters;
    record(QStringLiteral("choose files ") + title);
    return filesToChoose;
}

QString RecordingDesktop::chooseFolderToAdd(QWidget *, const QString &title)
{
    record("choose folder to add " + title);
    return folderToAdd;
}

void RecordingDesktop::openFile(QWidget *, const QString &path, std::function<void(bool opened)> answered)
{
    record(QStringLiteral("open file ") + path);
    // The answer comes before openFile returns, so a caller must have its state ready before it
    // calls.
    answered(opensFiles);
}

QString RecordingDesktop::chooseFolder(QWidget *, const QString &initialFolder)
{
    record(QStringLiteral("choose folder ") + initialFolder);
    return folderToChoose;
}

void RecordingDesktop::runHiddenTool(const QString &program, const QStringList &arguments)
{
    record(QStringLiteral("run ") + (QStringList {program} + arguments).join(u' '));
}

QString RecordingDesktop::askText(QWidget *, const QString &title, const QString &)
{
    record(QStringLiteral("ask ") + title);
    return textToType;
}

QString RecordingDesktop::chooseFileToSave(QWidget *, const QString &, const QString &suggestedName)
{
    record(QStringLiteral("choose file to save ") + suggestedName);
    return fileToSave;
}

void RecordingDesktop::exitProcess(int exitCode)
{
    // This returns to the caller, so code after the exit request still runs in a test.
    record(QStringLiteral("exit %1").arg(exitCode));
}
