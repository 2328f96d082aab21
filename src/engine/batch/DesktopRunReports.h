#pragma once

#include "engine/batch/BatchWatcher.h"
#include "platform/DesktopNotifier.h"
#include "platform/LauncherEntry.h"
#include "platform/SleepInhibitor.h"

#include <QObject>
#include <QString>

// What the desktop learns of the runs that the watcher follows: during a run the window
// title and the taskbar entry show how far it has come, and the computer neither
// suspends nor goes idle; when a run ends by itself a notice says what it converted.
// Without the desktop's services the run goes on as before and nothing is reported.
class DesktopRunReports final : public QObject
{
    Q_OBJECT

public:
    // programTitle: the window's title outside runs.
    DesktopRunReports(const BatchWatcher &watcher, QString programTitle, QObject *parent = nullptr);

signals:
    void windowTitleChanged(const QString &title);
    // The user activated the notice at the end of a run.
    void raiseRequested();

private:
    void showRunStart();
    void showProgress(const BatchProgress &progress);
    void showRunEnd(JobScheduler::RunEnd end, const BatchTally &tally);

    QString programTitle;
    DesktopNotifier notifier;
    SleepInhibitor inhibitor;
    LauncherEntry launcher;
};
