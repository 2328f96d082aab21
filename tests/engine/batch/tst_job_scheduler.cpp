// Conversion runs of the job scheduler over a real conversion list, with the real ffmpeg,
// with stand-ins where a child must stay silent, and with workers that a test holds in
// its hand.

#include "engine/converter/ConverterCapabilities.h"
#include "engine/command/CommandRendering.h"
#include "engine/batch/JobScheduler.h"
#include "list/ConversionList.h"
#include "list/MediaProbe.h"

#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <system_error>

namespace {

// In milliseconds, as the QTRY macros count. A wait ends as soon as its condition holds, so the
// full minute passes only when a run hangs.
constexpr int runTimeout = 60000;

// A scheduler with its list and choices, as the window wires them.
struct SchedulerUnderTest
{
    // Without arguments the workers are real and start ffmpeg. A test that needs to decide itself
    // when a worker reports passes the launcher of its HeldWorkers instead.
    explicit SchedulerUnderTest(JobScheduler::WorkerLauncher launcher = launchConversionWorker,
                                const ConverterCapabilities &capabilities = {})
        : converter(capabilities)
    {
        // The choices are filled before the scheduler is made, but tests still change them
        // afterwards, through processLimit for example. They rely on the scheduler reading this
        // very object when a run starts, not a copy taken here.
        configuration = aviChoices(output.path(), "64", "48");
        scheduler = std::make_unique<JobScheduler>(files, configuration, converter, std::move(launcher));
    }

    // The rows' states as the status column words them, top to bottom. The words are not the
    // enum's names throughout: a row in RowState::Failed reads "Error".
    QStringList states() const
    {
        QStringList shown;
        for (int row = 0; row < files.rowCount(); ++row)
            shown << files.index(row, statusColumn).data().toString();
        return shown;
    }

    // The order of the members matters, since they are destroyed from the last to the first. The
    // scheduler goes first, while the list, the choices and the capabilities it was given still
    // exist, and the output folder goes last, when no worker writes into it any more.
    QTemporaryDir output;
    Configuration configuration;
    ConverterCapabilities converter;
    ConversionList files;
    // Held by pointer so that a test can destroy the scheduler alone and then look at what it left
    // in the list.
    std::unique_ptr<JobScheduler> scheduler;
};

// Workers that the test holds: each start is recorded, and the test reports for it.
struct HeldWorkers
{
    // The launcher keeps a pointer to this object, so a test declares its HeldWorkers before the
    // SchedulerUnderTest: the scheduler is then destroyed first and never launches into a dead
    // object.
    JobScheduler::WorkerLauncher launcher()
    {
        return [this](WorkerStart start) {
            starts << start;
            // An empty jthread is not joinable, so the scheduler has nothing to wait for when it
            // lets go of this worker.
            return std::jthread();
        };
    }

    // Reports from a thread of its own, as a worker does, and lets the reports arrive.
    static void finish(const WorkerStart &worker, const ConversionOutcome &outcome,
                       std::optional<ConversionProgress> progress = {})
    {
        // The three reports come in the order progress, outcome, end. The join makes sure that all
        // of them have been sent before the events are processed, and it keeps the captured
        // references valid for as long as the thread uses them.
        std::thread([&] {
            if (progress)
                worker.host->showProgress(worker.ticket, *progress);
            worker.host->finishRow(worker.ticket, outcome);
            worker.host->workerEnded(worker.ticket);
        }).join();
        // Delivering the reports may start another row, which appends to starts and can move its
        // elements. Callers pass a reference into that list, so worker must not be read after this
        // line.
        QCoreApplication::processEvents();
    }

    // One entry for each launch, in the order of launching. It can grow within finish(), when the
    // end of one worker lets the next row start.
    QList<WorkerStart> starts;
};

const ConversionOutcome completed {RowState::Completed, QString()};

} // namespace

// Tests with real workers have to wait with the QTRY macros, which keep the event loop running so
// that reports get through. Tests with HeldWorkers can compare at once, because finish() delivers
// the reports before it returns.
class JobSchedulerTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir media;
    QString shortClip;
    QString silentClip;

    // A converter that prints nothing and never ends by itself.
    QString silentConverter() { return writeStandIn(media.path(), "silent.sh", "exec sleep 600\n"); }

    // Copies of the clip under their own names, so that every row has an output of its own.
    QStringList copiesOf(const QString &clip, int count, const QString &prefix)
    {
        // With a count of 2 and the prefix "late" this gives late0.avi and late1.avi. A copy that
        // fails is left out, so the list can be shorter than count.
        QStringList copies;
        for (int i = 0; i < count; ++i) {
            const QString copy = media.filePath(QStringLiteral("%1%2.avi").arg(prefix).arg(i));
            // QFile::copy does not overwrite, so a file left under this name would make the copy
            // fail.
            QFile::remove(copy);
            if (QFile::copy(clip, copy))
                copies << copy;
        }
        return copies;
    }

private slots:
    // Qt Test runs this once before the other tests and skips them all if it fails, so none of
    // them has to check the clips again.
    void initTestCase()
    {
        QVERIFY(media.isValid());
        shortClip = makeTestClip(media.path(), "short.avi", 1);
        silentClip = makeSilentClip(media.path(), "silent.avi", 1);
        QVERIFY(!shortClip.isEmpty() && !silentClip.isEmpty());
    }

    void convertsRowsInListOrderUpToTheLimit()
    {
        SchedulerUnderTest s;
        s.configuration.processLimit = 2;
        appendProbed(s.files, copiesOf(shortClip, 5, "limit"));
        s.files.appendRow(probedRow("missing.avi", media.filePath("missing.avi"))); // Unsupported: skipped
        QList<int> started;
        int mostRunning = 0;
        // A row is noted at the first change that shows it Converting; its later changes, such as
        // progress, find it in the list already. Row numbers can stand for the rows here because
        // nothing is removed or moved during this run.
        QObject::connect(&s.files, &QAbstractItemModel::dataChanged, [&](const QModelIndex &changed) {
            if (s.files.rows().at(changed.row()).rowState == RowState::Converting && !started.contains(changed.row()))
                started << changed.row();
            mostRunning = std::max(mostRunning, s.scheduler->runningCount());
        });
        QSignalSpy runStarted(s.scheduler.get(), &JobScheduler::runStarted);
        QSignalSpy runEnded(s.scheduler.get(), &JobScheduler::runEnded);

        s.scheduler->startRun();
        QCOMPARE(runStarted.size(), 1);
        // The first rows start within startRun() itself, before the event loop has run, so the
        // limit of 2 is reached as soon as the call returns.
        QCOMPARE(s.scheduler->runningCount(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(runEnded.size(), 1, runTimeout);

        QVERIFY(!s.scheduler->isRunActive());
        // Row 5 is absent because it was never Ready. It keeps its Failed state and does not keep
        // the run from ending.
        QCOMPARE(started, QList<int>({0, 1, 2, 3, 4}));
        QVERIFY(mostRunning <= 2);
        QCOMPARE(s.scheduler->runningCount(), 0);
        for (int row = 0; row < 5; ++row) {
            const ConversionRow &converted = s.files.rows().at(row);
            QCOMPARE(converted.rowState, RowState::Completed);
            QCOMPARE(converted.outputPath, s.output.filePath(QStringLiteral("limit%1.avi").arg(row)));
            QVERIFY2(!probeMedia(converted.outputPath).durationText.isEmpty(), qPrintable(converted.outputPath));
        }
        QCOMPARE(s.files.rows().at(5).rowState, RowState::Failed);
    }

    // No tick: the next row starts when a worker's end arrives, and the run ends when
    // its last row does.
    void startsTheNextRowTheMomentASlotFrees()
    {
        HeldWorkers held;
        SchedulerUnderTest s(held.launcher());
        s.configuration.processLimit = 1;
        // The same clip may stand in the list three times, since held workers convert nothing and
        // so no output is written twice.
        appendProbed(s.files, {shortClip, shortClip, shortClip});
        QSignalSpy runEnded(s.scheduler.get(), &JobScheduler::runEnded);

        s.scheduler->startRun();
        QCOMPARE(held.starts.size(), 1);
        // At the top of each pass exactly one more worker has started than rows have finished: 1
        // start at row 0, 2 at row 1, 3 at row 2. The last finish finds no Ready row, so the count
        // stays at 3 and the run ends.
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(held.starts.size(), row + 1);
            QCOMPARE(held.starts.last().ticket.rowId, s.files.rows().at(row).id);
            QCOMPARE(runEnded.size(), 0);
            HeldWorkers::finish(held.starts.last(), completed, ConversionProgress {1, 100});
        }
        QCOMPARE(held.starts.size(), 3);
        QCOMPARE(runEnded.size(), 1);
        QCOMPARE(runEnded.first().first().value<JobScheduler::RunEnd>(), JobScheduler::RunEnd::Finished);
        QCOMPARE(s.states(), QStringList({"Completed", "Completed", "Completed"}));
    }

    // A row still being examined holds the run open; it starts once it is Ready.
    void takesARowAsItBecomesReady()
    {
        HeldWorkers held;
        SchedulerUnderTest s(held.launcher());
        ConversionRow examining;
        examining.rowState = RowState::Examining;
        // The id is kept because it names the row for settleRow() later, whatever its position is
        // by then.
        const quint64 id = s.files.appendRow(examining);
        QSignalSpy runEnded(s.scheduler.get(), &JobScheduler::runEnded);

        s.scheduler->startRun();
        QVERIFY(s.scheduler->isRunActive());
        QCOMPARE(held.starts.size(), 0);

        // No events are processed between this call and the check below it, so the start has to
        // happen within settleRow(), through the list's own notice to the scheduler.
        s.files.settleRow(id, probedRow("short.avi", shortClip));
        QCOMPARE(held.starts.size(), 1);
        HeldWorkers::finish(held.starts.first(), completed);
        QCOMPARE(runEnded.size(), 1);
        QCOMPARE(s.states(), QStringList({"Completed"}));
    }

    void convertsARowAddedDuringTheRun()
    {
        SchedulerUnderTest s;
        s.configuration.processLimit = 1;
        const QStringList inputs = copiesOf(shortClip, 2, "late");
        s.files.appendRow(probedRow("late0.avi", inputs[0]));
        s.scheduler->startRun();
        // The first row already holds the only slot, and its end cannot arrive before the event
        // loop runs. The second row therefore joins an active run and has to wait for its turn.
        s.files.appendRow(probedRow("late1.avi", inputs[1]));

        QTRY_VERIFY_WITH_TIMEOUT(!s.scheduler->isRunActive(), runTimeout);
        QCOMPARE(s.states(), QStringList({"Completed", "Completed"}));
        QVERIFY(QFileInfo::exists(s.output.filePath("late1.avi")));
    }

    // A row whose probe ends late starts mid-run above rows already converting; the rows in
    // front of them then leave the list. Each converting row keeps its own reports: its
    // progress, its outcome and its output stay its own, wherever it has moved.
    void aLateRowAndRemovedRowsLeaveEveryRowItsOwnReports()
    {
        SchedulerUnderTest s;
        // Three slots for two rows that are Ready at the start: the third stays free for the row
        // whose probe ends late.
        s.configuration.processLimit = 3;
        const QStringList inputs = copiesOf(shortClip, 3, "own");
        ConversionRow examining;
        examining.displayName = "own0.avi";
        examining.inputPath = inputs[0];
        examining.rowState = RowState::Examining;
        const quint64 late = s.files.appendRow(examining);
        s.files.appendRow(probedRow("gone.avi", media.filePath("gone.avi"))); // Unsupported
        s.files.appendRow(probedRow("own1.avi", inputs[1]));
        s.files.appendRow(probedRow("own2.avi", inputs[2]));
        // The signals carry ids, and row numbers change when a row is removed, so the names are
        // looked up by id. The map is filled before the run, while every row is still in the list.
        QMap<quint64, QString> nameOf;
        for (int row = 0; row < s.files.rows().count(); ++row)
            nameOf.insert(s.files.rows().at(row).id, s.files.rows().at(row).displayName);
        QStringList events;
        QMap<QString, QString> startedOutput;
        QMap<QString, int> progressOf;
        connect(s.scheduler.get(), &JobScheduler::rowStarted, this, [&](quint64 id, const QString &output) {
            events << "started " + nameOf.value(id);
            startedOutput.insert(nameOf.value(id), output);
        });
        connect(s.scheduler.get(), &JobScheduler::rowProgressed, this,
                [&](quint64 id) { ++progressOf[nameOf.value(id)]; });
        connect(s.scheduler.get(), &JobScheduler::rowFinished, this,
                [&](quint64 id, const ConversionOutcome &outcome) {
                    events << "finished " + nameOf.value(id) + (outcome.rowState == RowState::Completed ? "" : " failed");
                });

        const auto statesNow = [&s] {
            QList<RowState> states;
            for (int row = 0; row < s.files.rows().count(); ++row)
                states << s.files.rows().at(row).rowState;
            return states;
        };
        using enum RowState;
        s.scheduler->startRun();
        QCOMPARE(statesNow(), QList<RowState>({Examining, Failed, Converting, Converting}));
        // Its workers already run; their reports wait for the event loop.
        s.files.settleRow(late, probedRow("own0.avi", inputs[0]));
        QCOMPARE(statesNow(), QList<RowState>({Converting, Failed, Converting, Converting}));
        // Removing the failed row moves own1.avi from row 2 to row 1 and own2.avi from row 3 to
        // row 2, while both are converting. A report that went by the row number at the start
        // would now reach the wrong row.
        QVERIFY(s.files.removeRow(1));
        // A converting row neither goes nor moves.
        QVERIFY(!s.files.removeRow(0));
        // By now row 2 is own2.avi and row 1 is own1.avi, both of them converting.
        QVERIFY(!s.files.moveRow(2, 1));

        QTRY_VERIFY_WITH_TIMEOUT(!s.scheduler->isRunActive(), runTimeout);
        QCOMPARE(s.states(), QStringList({"Completed", "Completed", "Completed"}));
        // After the removal the row number and the number in the name agree again, so row 1 has to
        // hold own1.avi with the output own1.avi.
        for (int row = 0; row < 3; ++row) {
            const ConversionRow &converted = s.files.rows().at(row);
            const QString name = QStringLiteral("own%1.avi").arg(row);
            QCOMPARE(converted.displayName, name);
            QCOMPARE(converted.outputPath, s.output.filePath(name));
            QCOMPARE(startedOutput.value(name), converted.outputPath);
            QVERIFY2(!probeMedia(converted.outputPath).durationText.isEmpty(), qPrintable(converted.outputPath));
            QVERIFY2(progressOf.value(name) > 0, qPrintable(name));
            QCOMPARE(events.count("started " + name), 1);
            QCOMPARE(events.count("finished " + name), 1);
        }
        QCOMPARE(events.size(), 6);
        // own1.avi and own2.avi start within startRun(), own0.avi only when it is settled. All
        // three starts come before any finish, because finishes wait for the event loop, which
        // first runs in the QTRY above.
        QCOMPARE(events.mid(0, 3), QStringList({"started own1.avi", "started own2.avi", "started own0.avi"}));
    }

    // Stopping a run stops every child at once, silent ones too, and every child is reaped.
    void stoppingARunStopsEveryChildAtOnce()
    {
        SchedulerUnderTest s;
        // Three slots for four rows, so one row is still waiting when the run stops. It has to
        // read Ready in the end just like the three that were interrupted.
        s.configuration.processLimit = 3;
        appendProbed(s.files, copiesOf(shortClip, 4, "stop"));
        const EnvironmentOverride silent("TAVRINMC_FFMPEG", silentConverter());
        s.scheduler->startRun();
        QCOMPARE(s.scheduler->runningCount(), 3);
        // The workers start their children on threads of their own, a little after startRun()
        // returns. Without this wait the stop could come before there is any child to stop.
        QTRY_COMPARE(childProcessIds().size(), 3);

        QSignalSpy runEnded(s.scheduler.get(), &JobScheduler::runEnded);
        QElapsedTimer elapsed;
        elapsed.start();
        s.scheduler->stopRun();

        QVERIFY(!s.scheduler->isRunActive());
        // The run ends within stopRun(), and its rows are Ready again at once. The workers take
        // longer, so only runningCount() is waited for further down.
        QCOMPARE(runEnded.size(), 1);
        QCOMPARE(runEnded.first().first().value<JobScheduler::RunEnd>(), JobScheduler::RunEnd::Stopped);
        QCOMPARE(s.states(), QStringList({"Ready", "Ready", "Ready", "Ready"}));
        QTRY_COMPARE(s.scheduler->runningCount(), 0);
        QCOMPARE(childProcessIds(), QStringList());
        QVERIFY2(elapsed.elapsed() < 2000, qPrintable(QString::number(elapsed.elapsed())));
    }

    void aSchedulerThatGoesStopsAndWaitsForItsWorkers()
    {
        SchedulerUnderTest s;
        appendProbed(s.files, copiesOf(shortClip, 2, "gone"));
        const EnvironmentOverride silent("TAVRINMC_FFMPEG", silentConverter());
        s.scheduler->startRun();
        QTRY_COMPARE(childProcessIds().size(), 2);

        // Destroying the scheduler has to block until its workers are done, which is why the
        // children are compared right afterwards without a QTRY. The list outlives the scheduler
        // and shows the interrupted rows as Ready.
        s.scheduler.reset();

        QCOMPARE(childProcessIds(), QStringList());
        QCOMPARE(s.states(), QStringList({"Ready", "Ready"}));
    }

    void aWorkerThatCannotStartEndsItsRowAsError()
    {
        // Throws what the constructor of std::jthread throws when the system can give no further
        // thread.
        SchedulerUnderTest s([](WorkerStart) -> std::jthread {
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        });
        appendProbed(s.files, {shortClip, shortClip});
        s.scheduler->startRun();

        // No event is processed in this test: both rows fail and the run ends within startRun().
        // The failure of the first row does not keep the second from being tried.
        QVERIFY(!s.scheduler->isRunActive());
        QCOMPARE(s.scheduler->runningCount(), 0);
        QCOMPARE(s.states(), QStringList({"Error", "Error"}));
        for (int row = 0; row < 2; ++row)
            QVERIFY(s.files.rows().at(row).errorText.contains("could not be started"));
    }

    void runsGoByWhatTheConverterCanDo_data()
    {
        // The columns format and audioCodec are positions in the catalogue's lists, and started
        // holds the rows that may run. The refusal is a part of the error text of every other row;
        // fitted, when not empty, is a part of the first started worker's arguments.
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("audioCodec");
        QTest::addColumn<QStringList>("clips");
        QTest::addColumn<QList<int>>("started");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("fitted");

        // Debian's ffmpeg has no AMR-NB encoder, which 3GP takes for audio left at "Default".
        QTest::newRow("audio Default in 3GP: only the silent clip can work")
            << 1 << 0 << QStringList({"short", "silent", "short"}) << QList<int>({1}) << "has no AMR-NB encoder"
            << "";
        QTest::newRow("FFM: nothing can work, and the run ends")
            << 11 << 1 << QStringList({"short"}) << QList<int>() << "no \"ffm\" muxer" << "";
        QTest::newRow("3GP2: the catalogue's libfaac runs as aac")
            << 0 << 1 << QStringList({"short"}) << QList<int>({0}) << "" << "-acodec aac -ab ";
    }

    void runsGoByWhatTheConverterCanDo()
    {
        QFETCH(int, format);
        QFETCH(int, audioCodec);
        QFETCH(QStringList, clips);
        QFETCH(QList<int>, started);
        QFETCH(QString, refusal);
        QFETCH(QString, fitted);

        HeldWorkers held;
        SchedulerUnderTest s(held.launcher(), installedCapabilities());
        s.configuration.formatIndex = format;
        s.configuration.audioCodecIndex = audioCodec;
        for (const QString &clip : clips)
            s.files.appendRow(probedRow(clip + ".avi", clip == "silent" ? silentClip : shortClip));
        s.scheduler->startRun();

        // The tickets name rows by id, so they are turned back into positions to compare them with
        // the expected ones.
        QList<int> startedRows;
        for (const WorkerStart &worker : held.starts)
            startedRows << s.files.rowWithId(worker.ticket.rowId);
        QCOMPARE(startedRows, started);
        // The rows that cannot work ended at once and count as nothing that runs.
        QCOMPARE(s.scheduler->runningCount(), started.size());
        QCOMPARE(s.scheduler->isRunActive(), !started.isEmpty());
        for (int row = 0; row < clips.size(); ++row) {
            if (started.contains(row))
                continue;
            const ConversionRow &refused = s.files.rows().at(row);
            QCOMPARE(refused.rowState, RowState::Failed);
            QVERIFY2(refused.errorText.contains(refusal), qPrintable(refused.errorText));
            // A refused row is still told its output path, although nothing was launched for it.
            QVERIFY(!refused.outputPath.isEmpty());
            QCOMPARE(s.states().at(row), QString("Error"));
        }
        if (!fitted.isEmpty()) {
            const FittedCommand &conversion = held.starts[0].plan.conversion;
            // The rendering takes two forms of one command: the text comes from the composed one
            // and the arguments from the fitted one. In the 3GP2 case the arguments therefore say
            // "-acodec aac" while the text still says "-acodec libfaac".
            const ConverterCommand command = renderCommand(conversion.composed, conversion.fitted);
            QVERIFY2(command.arguments.join(' ').contains(fitted), qPrintable(command.arguments.join(' ')));
            // The text stays the catalogue's line, whose length rules whether a row may run.
            QVERIFY2(command.text.contains(" -acodec libfaac "), qPrintable(command.text));
        }
        for (const WorkerStart &worker : held.starts)
            HeldWorkers::finish(worker, completed);
    }

    void aWorkerOfAnEndedRunLeavesTheRowAlone()
    {
        HeldWorkers held;
        SchedulerUnderTest s(held.launcher());
        // Room for the worker of the stopped run, which still counts until it ends.
        s.configuration.processLimit = 2;
        s.files.appendRow(probedRow("a.avi", shortClip));
        s.scheduler->startRun();
        s.scheduler->stopRun(); // the row is Ready again
        s.scheduler->startRun(); // a new run starts it once more
        QCOMPARE(held.starts.size(), 2);
        QCOMPARE(held.starts[0].ticket.rowId, held.starts[1].ticket.rowId);
        // Both starts are for the same row, so the row id alone could not tell their reports
        // apart. The run number in the ticket does.
        QVERIFY(held.starts[0].ticket.runNumber != held.starts[1].ticket.runNumber);

        // The stale worker reports a size and a failure that differ from what the current one
        // sends later, so either would show if it reached the row. Its end still frees its place
        // in the count.
        HeldWorkers::finish(held.starts[0], failedConversion("stale"), ConversionProgress {9 * 1024, 50});
        QCOMPARE(s.files.rows().at(0).rowState, RowState::Converting);
        QCOMPARE(s.files.index(0, newSizeColumn).data().toString(), QString());

        HeldWorkers::finish(held.starts[1], completed, ConversionProgress {1024, 100});
        QCOMPARE(s.files.rows().at(0).rowState, RowState::Completed);
        // The progress gives the size in kilobytes: 1024 of them are shown as 1 MB.
        QCOMPARE(s.files.index(0, newSizeColumn).data().toString(), QString("1 MB"));
        QCOMPARE(s.scheduler->runningCount(), 0);
        QVERIFY(!s.scheduler->isRunActive());
    }

    void theLimitBoundsWhatStartsAtOnce_data()
    {
        QTest::addColumn<int>("processLimit");
        QTest::addColumn<int>("startedAtOnce");
        // With four Ready rows a negative limit sets no bound and all 4 start, zero lets none
        // start, and 2 lets two start.
        QTest::newRow("negative") << -1 << 4;
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("two") << 2 << 2;
    }

    void theLimitBoundsWhatStartsAtOnce()
    {
        QFETCH(int, processLimit);
        QFETCH(int, startedAtOnce);
        HeldWorkers held;
        SchedulerUnderTest s(held.launcher());
        s.configuration.processLimit = processLimit;
        for (int i = 0; i < 4; ++i)
            s.files.appendRow(probedRow(QStringLiteral("%1.avi").arg(i), shortClip));
        s.scheduler->startRun();
        QCOMPARE(held.starts.size(), startedAtOnce);
        // A run that can start nothing is over at once rather than waiting for ever.
        QCOMPARE(s.scheduler->isRunActive(), startedAtOnce > 0);
        // The loop goes over a copy, because finishing a worker can start another row and append
        // to held.starts. With a limit of 2, the first end already lets a third row start.
        for (const WorkerStart &worker : QList(held.starts))
            HeldWorkers::finish(worker, completed);
    }
};

// The guiless main still creates a QCoreApplication, whose event loop the workers' reports need,
// but it asks for no display.
QTEST_GUILESS_MAIN(JobSchedulerTest)
#include "tst_job_scheduler.moc"
