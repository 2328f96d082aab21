/*
 * Runs probes and folder walks on background threads and brings their results back to the queue's
 * own thread. The mutex guards only the two deques, jobs and walks; the counters, the thread list
 * and the ConversionList are touched on the queue's thread alone, because workers hand over
 * results through queued calls. A job goes from enqueue through examine to settle, and a set of
 * paths with a folder goes through walk and walked before it joins the same route.
 */
#include "list/ProbeQueue.h"

#include "list/ConversionList.h"
#include "list/FileProbe.h"
#include "list/FolderFiles.h"
#include "media/ProbeHelper.h"

#include <QFileInfo>

#include <algorithm>

ProbeQueue::ProbeQueue(ConversionList &list, int parallelProbes, QObject *parent)
    : QObject(parent)
    , list(list)
    , parallelProbes(std::max(parallelProbes, 1))
{
    connect(&list, &ConversionList::examinationAsked, this, &ProbeQueue::examineAgain);
}

ProbeQueue::~ProbeQueue()
{
    // All threads are asked to stop before any is joined, so that they wind down side by side;
    // clearing the vector and replacing the walker then do the joining.
    walker.request_stop();
    for (std::jthread &thread : threads)
        thread.request_stop();
    threads.clear();
    walker = {};
}

void ProbeQueue::addFiles(const QList<NamedFile> &files)
{
    QList<Job> listed;
    for (const NamedFile &file : files) {
        ConversionRow examining;
        examining.displayName = file.displayName;
        examining.inputPath = file.path;
        examining.outputSubfolder = file.outputSubfolder;
        examining.rowState = RowState::Examining;
        // The row is listed before its job is queued, since the job finds its row again by the id
        // that appendRow returns.
        listed.append({list.appendRow(std::move(examining)), file});
    }
    enqueue(listed);
}

void ProbeQueue::examineAgain(quint64 rowId)
{
    const ConversionRow &row = list.rows().at(list.rowWithId(rowId));
    enqueue({{rowId, {row.displayName, row.inputPath, row.outputSubfolder}}});
}

void ProbeQueue::enqueue(const QList<Job> &listed)
{
    if (listed.isEmpty())
        return;
    {
        const std::lock_guard lock(mutex);
        jobs.insert(jobs.end(), listed.begin(), listed.end());
    }
    // Raised before the loop, which takes it as a bound: 3 pending files with 8 allowed probes
    // start 3 threads. Idle threads count as well, so a later file can reuse one.
    pending += int(listed.size());
    jobWaiting.notify_all();
    while (int(threads.size()) < std::min<qsizetype>(parallelProbes, pending))
        threads.emplace_back([this](std::stop_token stop) { examine(std::move(stop)); });
}

void ProbeQueue::addPaths(const QStringList &paths)
{
    QList<NamedFile> files;
    for (const QString &path : paths)
        files.append({displayNameOf(path), path});
    addFiles(files);
}

void ProbeQueue::addFilesAndFolders(const QStringList &paths)
{
    const bool hasFolder = std::any_of(paths.begin(), paths.end(), [](const QString &path) { return QFileInfo(path).isDir(); });
    // While a walk is outstanding, plain files go to the walker too, or they would overtake the
    // folder.
    if (!hasFolder && walking == 0) {
        addPaths(paths);
        return;
    }
    ++walking;
    {
        const std::lock_guard lock(mutex);
        walks.push_back(paths);
    }
    walkWaiting.notify_all();
    if (!walker.joinable())
        walker = std::jthread([this](std::stop_token stop) { walk(std::move(stop)); });
}

void ProbeQueue::walk(std::stop_token stop)
{
    for (;;) {
        QStringList paths;
        {
            std::unique_lock lock(mutex);
            if (!walkWaiting.wait(lock, stop, [this] { return !walks.empty(); }))
                return;
            paths = std::move(walks.front());
            walks.pop_front();
        }
        QList<NamedFile> files;
        for (const QString &path : paths) {
            if (QFileInfo(path).isDir())
                files += filesInFolder(path);
            else
                files.append({displayNameOf(path), path});
        }
        if (stop.stop_requested())
            return;
        QMetaObject::invokeMethod(this, [this, files] { walked(files); }, Qt::QueuedConnection);
    }
}

void ProbeQueue::walked(const QList<NamedFile> &files)
{
    --walking;
    addFiles(files);
    // A walk that found nothing adds no probe whose end could emit the signal, so it is emitted
    // here.
    if (pending == 0 && walking == 0)
        emit allExamined();
}

void ProbeQueue::examine(std::stop_token stop)
{
    // Each thread keeps its helper for as long as it lives, so that a helper starts once
    // rather than once per file.
    ProbeHelper helper;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex);
            if (!jobWaiting.wait(lock, stop, [this] { return !jobs.empty(); }))
                return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        const ConversionRow examined = job.file.refusal.isEmpty()
                                           ? probedRow(job.file.displayName, job.file.path, helper, stop)
                                           : refusedRow(job.file.displayName, job.file.path, job.file.refusal);
        // The wait still returns true after a stop if jobs are left, so this check is what ends
        // the thread then; it also drops a result that was cut short.
        if (stop.stop_requested())
            return;
        const bool keep = job.file.keepIfUnsupported || !examined.unsupported;
        QMetaObject::invokeMethod(
            this, [this, rowId = job.rowId, examined, keep] { settle(rowId, examined, keep); }, Qt::QueuedConnection);
    }
}

void ProbeQueue::settle(quint64 rowId, const ConversionRow &examined, bool keep)
{
    // If forgetRow answers false, the row is settled like one to keep.
    if (keep || !list.forgetRow(rowId))
        list.settleRow(rowId, examined);
    if (--pending == 0 && walking == 0)
        emit allExamined();
}
