/*
 * Takes one set of files through probing and conversion on a local event loop, and returns only
 * when the run is over. The scheduler starts while probes are still at work; its signals feed the
 * watchers and the report, and its runEnded quits the loop. A termination signal does no more than
 * set a flag and stop the scheduler, so an interrupted run leaves through the same steps as a
 * finished one.
 */
#include "cli/ConversionRun.h"

#include "cli/ExitStatus.h"
#include "cli/RowEvents.h"
#include "engine/batch/BatchWatcher.h"
#include "engine/batch/JobScheduler.h"
#include "engine/batch/StallWatch.h"
#include "list/ConversionList.h"
#include "list/ProbeQueue.h"
#include "platform/TerminationSignals.h"

#include <QEventLoop>

int RunSummary::exitStatus() const
{
    // An interrupt outranks failures: a stopped run with 3 failed rows still returns 130, not 1.
    if (interrupted)
        return interruptedStatus;
    return tally.failed > 0 || notConverted > 0 ? someFailedStatus : allConvertedStatus;
}

ConversionRun::ConversionRun(const Configuration &configuration, const ConverterCapabilities &converter)
    : configuration(configuration)
    , converter(converter)
    , conversionList(std::make_unique<ConversionList>())
{
}

ConversionRun::~ConversionRun() = default;

const ConversionList &ConversionRun::runRows() const
{
    return *conversionList;
}

RunSummary ConversionRun::run(const QList<NamedFile> &files, RunReport &report)
{
    ConversionList &rows = *conversionList;
    JobScheduler scheduler(rows, configuration, converter);
    const BatchWatcher watcher(scheduler, rows);
    const StallWatch stalls(scheduler, rows, stallTime);
    const RowEvents events(scheduler, stalls, rows, report);
    QObject::connect(&watcher, &BatchWatcher::progressChanged, &watcher,
                     [&report](const BatchProgress &progress) { report.runProgressed(progress); });

    QEventLoop loop;
    QObject::connect(&scheduler, &JobScheduler::runEnded, &loop, &QEventLoop::quit);
    bool interrupted = false;
    const TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &scheduler, [&] {
        interrupted = true;
        scheduler.stopRun();
    });

    {
        // The block destroys the probe queue before the scheduler is waited for.
        ProbeQueue probes(rows);
        probes.addFiles(files);
        // Rows start the moment their probe finds them Ready.
        scheduler.startRun();
        loop.exec();
    }
    // Every child stopped and reaped, and what it left half written removed, before the
    // summary says what is there.
    scheduler.stopAndWait();

    RunSummary summary {events.tally(), 0, interrupted};
    // With 5 rows of which the tally counts 3 as finished, 2 are left as not converted.
    summary.notConverted = rows.rows().count() - summary.tally.finished();
    report.ended(summary);
    return summary;
}
