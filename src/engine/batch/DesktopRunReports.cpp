/*
 * Passes the watcher's signals on to the desktop: the start of a run holds off sleep, each
 * progress updates title and taskbar entry, and the end undoes all of it. The hold taken in
 * showRunStart is given back in showRunEnd, so the two have to come in pairs.
 */
#include "engine/batch/DesktopRunReports.h"

namespace {

const QString programName = QStringLiteral("Tavrin Media Converter");
// The name of the program's desktop entry, tavrinmc.desktop, which the desktop knows it by.
const QString entryName = QStringLiteral("tavrinmc");

} // namespace

// The parameter hides the member of the same name and has been moved from, so the constructor's
// body must not read programTitle.
DesktopRunReports::DesktopRunReports(const BatchWatcher &watcher, QString programTitle, QObject *parent)
    : QObject(parent)
    , programTitle(std::move(programTitle))
    , notifier(programName, entryName)
    , inhibitor(programName)
    , launcher(entryName + QStringLiteral(".desktop"))
{
    connect(&watcher, &BatchWatcher::runStarted, this, &DesktopRunReports::showRunStart);
    connect(&watcher, &BatchWatcher::progressChanged, this, &DesktopRunReports::showProgress);
    connect(&watcher, &BatchWatcher::runEnded, this, &DesktopRunReports::showRunEnd);
    connect(&notifier, &DesktopNotifier::activated, this, &DesktopRunReports::raiseRequested);
}

void DesktopRunReports::showRunStart()
{
    inhibitor.hold(QStringLiteral("Converting media files"));
}

void DesktopRunReports::showProgress(const BatchProgress &progress)
{
    emit windowTitleChanged(batchTitle(progress, programTitle));
    launcher.show(progress.fraction, progress.filesLeft());
}

void DesktopRunReports::showRunEnd(JobScheduler::RunEnd end, const BatchTally &tally)
{
    // Done for stopped and finished runs alike; only the notice depends on how the run ended.
    inhibitor.release();
    launcher.clear();
    emit windowTitleChanged(programTitle);
    // A run that had nothing to convert has nothing to tell.
    if (end == JobScheduler::RunEnd::Finished && tally.finished() > 0)
        notifier.notify(QStringLiteral("Conversion finished"), batchSummary(tally));
}
