#pragma once

#include "list/ConversionRow.h"
#include "list/NamedFile.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class ConversionList;

// Adding files without holding up the window: each file is listed at once, "being
// examined", in the order given, and probed on a few threads of the queue's own; each
// row becomes Ready or Unsupported (FileProbe.h) as its probe ends, on the thread that
// made the queue; a file that came with a folder and is no media leaves the list again.
// A row that the list asks to have examined again (ConversionList::examinationAsked) is
// probed the same way, and stays listed whatever its probe finds.
// Each thread keeps one probe helper (ProbeHelper.h). Reading a file's header costs
// processor time rather than waiting for the disk, so as many run at once as the machine
// has cores, and no more threads than files waiting.
//
// Destroying the queue stops every probe helper at once and waits for its threads.
class ProbeQueue final : public QObject
{
    Q_OBJECT

public:
    explicit ProbeQueue(ConversionList &list, int parallelProbes = std::thread::hardware_concurrency(),
                        QObject *parent = nullptr);
    ~ProbeQueue() override;

    void addFiles(const QList<NamedFile> &files);
    // The files, and the files inside the folders (FolderFiles.h). A folder is walked on a
    // thread of the queue's own, so that a big one never holds up the window; what comes
    // after it waits for it, so that the files are listed in the order given.
    void addFilesAndFolders(const QStringList &paths);
    // Each file under the part of its path after the last "/".
    void addPaths(const QStringList &paths);

    // Files listed whose probe has not ended yet.
    int pendingCount() const { return pending; }
    // Calls of addFilesAndFolders whose files are not listed yet.
    int walkingCount() const { return walking; }

signals:
    // The last pending probe has ended, and no folder is being walked.
    void allExamined();

private:
    struct Job
    {
        quint64 rowId;
        NamedFile file;
    };

    // Queues the probes of rows that are listed already, and starts threads for them.
    void enqueue(const QList<Job> &listed);
    void examineAgain(quint64 rowId);
    void examine(std::stop_token stop);
    void settle(quint64 rowId, const ConversionRow &examined, bool keep);
    void walk(std::stop_token stop);
    void walked(const QList<NamedFile> &files);

    ConversionList &list;
    const int parallelProbes;
    int pending = 0;
    std::mutex mutex;
    std::condition_variable_any jobWaiting;
    std::deque<Job> jobs;
    int walking = 0;
    std::condition_variable_any walkWaiting;
    std::deque<QStringList> walks;
    // Last, so that its threads go first: they use everything above.
    std::vector<std::jthread> threads;
    std::jthread walker;
};
