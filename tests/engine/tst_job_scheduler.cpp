// Conversion runs of the real window with the real ffmpeg, and the scheduler's rules on
// its own with workers that a test holds in its hand.

#include "RecordingDesktop.h"
#include "TestSupport.h"
#include "WindowUnderTest.h"

#include "app/ControlIds.h"
#include "engine/ConverterCapabilities.h"
#include "engine/JobScheduler.h"
#include "list/MediaProbe.h"
#include "settings/ConfigurationFile.h"
#include "ui/ListControlModel.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <thread>


using namespace ControlId;

namespace {

// In milliseconds. The waiting macros go on as soon as their condition holds, so a long limit
// costs time only when a test fails.
constexpr int runTimeout = 60000;

// The model returns a valid value for progressRole only while the row shows a bar, so validity
// alone answers the question.
bool showsProgress(ListControl &list, int row)
{
    return list.model()->index(row, ConversionList::statusColumn).data(ListControlModel::progressRole).isValid();
}

// A scheduler with its list, as the window wires them, for rules that need workers the
// test controls.
struct SchedulerUnderTest
{
    explicit SchedulerUnderTest(JobScheduler::WorkerStarter starter)
    {
        // Without an output folder OnConversion would refuse to start a run.
        configuration.outputFolder = output.path();
        files.createListColumns();
        // Tests change configuration and converter after this point and expect the scheduler to go
        // by the new values, so these members have to stay in place as long as it lives.
        scheduler = std::make_unique<JobScheduler>(owner, configuration, converter, files, run, desktop, button,
                                                   std::move(starter));
    }

    // The order of these members matters: files is built from owner, view, desktop and run, which
    // therefore stand above it, and the scheduler comes last so that it is destroyed before
    // everything it uses.
    QTemporaryDir output;
    QWidget owner;
    ListControl view;
    RecordingDesktop desktop;
    RunCounters run;
    QPushButton button {"Conversion"};
    Configuration configuration;
    ConverterCapabilities converter;
    ConversionList files {owner, view, desktop, run};
    // A pointer, because the scheduler is created in the constructor's body, once the list has its
    // columns.
    std::unique_ptr<JobScheduler> scheduler;
};

} // namespace

class JobSchedulerTest : public QObject
{
    Q_OBJECT

private:
    // Holds the source clips and their copies for all tests. Converted files go to a folder of
    // each test's own, so outputs of different tests cannot meet.
    QTemporaryDir media;
    QString shortClip;
    QString longClip;
    QString silentClip;

    // A started window that converts to AVI into the folder. Long runs use H.264 at 25
    // frames a second, which keeps ffmpeg busy with a minute-long clip for a while.
    enum class RunLength { Short, Long };
    void startForAvi(WindowUnderTest &w, const QTemporaryDir &output, RunLength length, int processLimit)
    {
        w.start();
        const bool longRun = length == RunLength::Long;
        w.configuration() = aviChoices(output.path(), longRun ? "320" : "64", longRun ? "240" : "48");
        if (longRun)
            w.configuration().videoCodecIndex = 8;
        // Set last, because assigning aviChoices above replaces the whole configuration, including
        // any limit set earlier.
        w.configuration().processLimit = processLimit;
    }

    // Copies of the clip under their own names, so that every row has an output of its own.
    QStringList copiesOf(const QString &clip, int count, const QString &prefix)
    {
        QStringList copies;
        for (int i = 0; i < count; ++i) {
            const QString copy = media.filePath(QStringLiteral("%1%2.avi").arg(prefix).arg(i));
            // QFile::copy does not overwrite, so a leftover of the same name has to go first. A
            // copy that fails is left out of the result, which a caller can tell from its size.
            QFile::remove(copy);
            if (QFile::copy(clip, copy))
                copies << copy;
        }
        return copies;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(media.isValid());
        shortClip = makeTestClip(media.path(), "short.avi", 1);
        // A minute at 320x240 keeps a conversion going long enough to be cancelled or closed on;
        // the one-second clips serve the runs that are to finish.
        longClip = makeTestClip(media.path(), "long.avi", 60, "320x240");
        silentClip = makeSilentClip(media.path(), "silent.avi", 1);
        QVERIFY(!shortClip.isEmpty() && !longClip.isEmpty() && !silentClip.isEmpty());
    }

    void refusesToStartWithoutFolderOrFiles_data()
    {
        QTest::addColumn<QString>("outputFolder");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QString>("message");

        // With both missing, the folder is complained about first, and it is the only message.
        QTest::newRow("no folder, no files") << "" << false << "Please, select the path for saving!";
        QTest::newRow("no folder") << "" << true << "Please, select the path for saving!";
        QTest::newRow("no files") << "/tmp" << false << "Please, add files!";
    }

    void refusesToStartWithoutFolderOrFiles()
    {
        QFETCH(QString, outputFolder);
        QFETCH(bool, withFile);
        QFETCH(QString, message);
        WindowUnderTest w;
        w.start();
        w.configuration().outputFolder = outputFolder;
        if (withFile)
            w.files().addFile("short.avi", shortClip);

        QTest::keyClick(&w.window(), Qt::Key_Return);

        // Comparing the whole list of calls also shows that nothing beyond this one message was
        // asked of the desktop.
        QCOMPARE(w.desktop.calls, QStringList({"message Tavrin Media Converter: " + message}));
        QCOMPARE(w.window().run.conversionActive.load(), 0);
        QCOMPARE(w.control<QPushButton>(conversionButton)->text(), QString("Conversion"));
    }

    void convertsRowsInListOrderUpToTheLimit()
    {
        QTemporaryDir output;
        WindowUnderTest w;
        startForAvi(w, output, RunLength::Short, 2);
        const QStringList inputs = copiesOf(shortClip, 5, "limit");
        QCOMPARE(inputs.size(), 5);
        w.files().addFiles(inputs);
        w.files().addFile("missing.avi", media.filePath("missing.avi")); // Unsupported: skipped

        QList<int> started;
        int mostRunning = 0;
        // Looks at the rows at each banner step while the run goes on. A row is noted the first
        // time it is seen in a state other than Ready, so started holds the order in which rows
        // left that state, and mostRunning the highest count of workers seen.
        QObject::connect(&w.window().scheduler(), &JobScheduler::bannerStep, [&] {
            for (int row = 0; row < 5; ++row) {
                if (w.files().rows().at(row).rowState != RowState::Ready && !started.contains(row))
                    started << row;
            }
            mostRunning = std::max(mostRunning, int(w.window().run.runningCount));
        });
        w.click(conversionButton);
        // The text changes within the click itself; no event loop turns between the two lines.
        QCOMPARE(w.control<QPushButton>(conversionButton)->text(), QString("Cancel"));
        // Nobody cancels here: the run has to find by itself that no Ready row is left and end.
        QTRY_COMPARE_WITH_TIMEOUT(w.window().run.conversionActive.load(), 0, runTimeout);

        QCOMPARE(w.control<QPushButton>(conversionButton)->text(), QString("Conversion"));
        QCOMPARE(started, QList<int>({0, 1, 2, 3, 4}));
        // At least 1 shows that the steps were observed during the run, and at most 2 that the
        // limit held.
        QVERIFY(mostRunning >= 1 && mostRunning <= 2);
        QCOMPARE(w.window().run.runningCount.load(), 0);
        for (int row = 0; row < 5; ++row) {
            const ConversionRow &converted = w.files().rows().at(row);
            QCOMPARE(converted.rowState, RowState::Completed);
            QCOMPARE(converted.outputPath, output.filePath(QStringLiteral("limit%1.avi").arg(row)));
            QVERIFY2(!probeMedia(converted.outputPath).durationText.isEmpty(), qPrintable(converted.outputPath));
            // The cells of a row are joined with a bar, so this covers the size and the status
            // together.
            QVERIFY(w.shownRows().at(row).endsWith(" MB|Completed"));
            QVERIFY(!showsProgress(w.list(), row));
        }
        // The row of the file that does not exist kept the state it got when it was added, and did
        // not keep the run from ending.
        QCOMPARE(w.files().rows().at(5).rowState, RowState::Failed);
        QVERIFY(w.desktop.calls.isEmpty());
    }

    void convertsARowAddedDuringTheRun()
    {
        QTemporaryDir output;
        WindowUnderTest w;
        startForAvi(w, output, RunLength::Short, 1);
        const QStringList inputs = copiesOf(shortClip, 2, "late");
        w.files().addFile("late0.avi", inputs[0]);
        w.click(conversionButton);
        // The second file may be added only once the run has taken up the first row, or it would
        // simply belong to the start. With a limit of 1 it then has to wait for a free place.
        QTRY_VERIFY_WITH_TIMEOUT(w.files().rows().at(0).rowState != RowState::Ready, runTimeout);
        w.files().addFile("late1.avi", inputs[1]);

        QTRY_COMPARE_WITH_TIMEOUT(w.window().run.conversionActive.load(), 0, runTimeout);
        QCOMPARE(w.files().rows().at(0).rowState, RowState::Completed);
        QCOMPARE(w.files().rows().at(1).rowState, RowState::Completed);
        QVERIFY(QFileInfo::exists(output.filePath("late1.avi")));
    }

    void cancelPutsRunningRowsBackAndStopsTheirChildren()
    {
        QTemporaryDir output;
        WindowUnderTest w;
        startForAvi(w, output, RunLength::Long, 3);
        w.files().addFiles(copiesOf(longClip, 4, "cancel"));
        w.click(conversionButton);
        // A size in the first row means that its ffmpeg has already reported progress, so the
        // cancel meets children that are truly at work.
        QTRY_VERIFY_WITH_TIMEOUT(!w.list().cellText(0, ConversionList::newSizeColumn, 30).isEmpty(), runTimeout);
        // Four rows are Ready but the limit is 3, so the fourth is still waiting when the cancel
        // comes.
        QCOMPARE(w.window().run.runningCount.load(), 3);

        w.click(conversionButton);

        // Checked without waiting: cancelling resets the button, the run and the rows at once,
        // while the workers end later in their own time.
        QCOMPARE(w.control<QPushButton>(conversionButton)->text(), QString("Conversion"));
        QCOMPARE(w.window().run.conversionActive.load(), 0);
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(w.files().rows().at(row).rowState, RowState::Ready);
            QVERIFY(!showsProgress(w.list(), row));
            QVERIFY(w.shownRows().at(row).endsWith("|Ready"));
        }
        // The count falls only as the workers end, so this has to be waited for, as does the end
        // of their child processes below.
        QTRY_COMPARE_WITH_TIMEOUT(w.window().run.runningCount.load(), 0, runTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(childProcessIds(), QStringList(), runTimeout);
        // What the stopped workers still had to say changed nothing.
        for (int row = 0; row < 4; ++row)
            QCOMPARE(w.files().rows().at(row).rowState, RowState::Ready);
    }

    void closingDuringARunStopsItPausesAndSaves()
    {
        QTemporaryDir output;
        WindowUnderTest w;
        startForAvi(w, output, RunLength::Long, 5);
        w.files().addFiles(copiesOf(longClip, 1, "close"));
        w.click(conversionButton);
        QTRY_VERIFY_WITH_TIMEOUT(w.files().rows().at(0).rowState == RowState::Converting, runTimeout);

        w.window().close();

        // The order is part of the check: the pause comes first, then the question whether there
        // is a connection, then the page, and the exit last.
        QCOMPARE(w.desktop.calls, QStringList({"pause 2000", "online?", "open https://tavrin.example/", "exit 0"}));
        QCOMPARE(w.files().rows().at(0).rowState, RowState::Ready);
        QFile saved(w.configurationFile());
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The file is decoded and compared as a whole, so a setting lost on the way to disk would
        // show.
        QVERIFY(decodeConfiguration(saved.readAll()) == w.configuration());
        // The worker may outlast the closing. Waiting for it here keeps it from reporting to a
        // window that the end of the test destroys.
        QTRY_COMPARE_WITH_TIMEOUT(w.window().run.runningCount.load(), 0, runTimeout);
    }

    void aWorkerThatCannotStartEndsItsRowAsError()
    {
        // The starter returns false, which tells the scheduler that no worker exists and that no
        // report will ever come for the row.
        SchedulerUnderTest s([](WorkerStart) { return false; });
        s.files.addFile("a.avi", shortClip);
        s.files.addFile("b.avi", shortClip);
        s.scheduler->OnConversion();
        QTRY_COMPARE_WITH_TIMEOUT(s.run.conversionActive.load(), 0, runTimeout);
        // Since no worker will report its end, the scheduler has to take the failed start out of
        // the count itself; otherwise the run could not finish.
        QCOMPARE(s.run.runningCount.load(), 0);
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(s.files.rows().at(row).rowState, RowState::Failed);
            QVERIFY(s.files.rows().at(row).errorText.contains("could not be started"));
            QCOMPARE(s.view.cellText(row, ConversionList::statusColumn, 30), QString("Error"));
        }
    }

    void runsGoByWhatTheConverterCanDo_data()
    {
        // started lists the rows expected to get a worker, refusal is a part of the error text of
        // the others, and fitted is a part of the first worker's arguments, left empty where there
        // is nothing to check.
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
        // The format itself cannot be written, so no choice of codec helps and the run ends
        // without a single worker.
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

        // The starter keeps what it is given and returns true, so the scheduler counts a running
        // worker although no thread and no ffmpeg exist.
        QList<WorkerStart> workers;
        SchedulerUnderTest s([&](WorkerStart start) {
            workers << start;
            return true;
        });
        s.converter = converterCapabilities();
        s.configuration.formatIndex = format;
        s.configuration.audioCodecIndex = audioCodec;
        for (const QString &clip : clips)
            s.files.addFile(clip + ".avi", clip == "silent" ? silentClip : shortClip);
        s.scheduler->OnConversion();
        // One tick by hand instead of waiting for the timer, so everything checked below is the
        // result of exactly one round.
        s.scheduler->OnTimer(JobScheduler::schedulerTimerId);
        // The workers the test holds end with it, whatever it finds.
        const auto endWorkers = qScopeGuard([&] {
            for (const WorkerStart &worker : workers)
                worker.host->workerEnded();
        });

        QList<int> startedRows;
        for (const WorkerStart &worker : workers)
            startedRows << worker.ticket.row;
        // This also protects workers[0] further down: where a start is expected and none came, the
        // test ends here.
        QCOMPARE(startedRows, started);
        // The rows that cannot work ended at once and count as nothing that runs.
        QCOMPARE(s.run.runningCount.load(), started.size());
        // With the rows of the first case, one worker still runs and the run stays active; with
        // the FFM row nothing runs and the same tick has already ended it.
        QCOMPARE(s.run.conversionActive.load(), started.isEmpty() ? 0 : 1);
        for (int row = 0; row < clips.size(); ++row) {
            if (started.contains(row))
                continue;
            const ConversionRow &refused = s.files.rows().at(row);
            QCOMPARE(refused.rowState, RowState::Failed);
            QVERIFY2(refused.errorText.contains(refusal), qPrintable(refused.errorText));
            // A refused row still names the output it would have had.
            QVERIFY(!refused.outputPath.isEmpty());
            QCOMPARE(s.view.cellText(row, ConversionList::statusColumn, 30), QString("Error"));
            QVERIFY(!showsProgress(s.view, row));
        }
        if (!fitted.isEmpty()) {
            const ConverterCommand &command = workers[0].command;
            // The arguments are what the program is started with, so the replaced encoder has to
            // appear here.
            QVERIFY2(command.arguments.join(' ').contains(fitted), qPrintable(command.arguments.join(' ')));
            // The text stays the catalogue's line, whose length rules whether a row may run.
            QVERIFY2(command.text.contains(" -acodec libfaac "), qPrintable(command.text));
        }
    }

    void theFirstStartConvertsWithDebiansFfmpeg()
    {
        QTemporaryDir output;
        WindowUnderTest w({}, converterCapabilities());
        w.start();
        // Apart from the folder, the settings stay as a new window has them, so the format and
        // codecs checked below are the ones a first run uses.
        w.configuration().outputFolder = output.path();
        w.files().addFile("short.avi", shortClip);
        w.click(conversionButton);
        QTRY_COMPARE_WITH_TIMEOUT(w.window().run.conversionActive.load(), 0, runTimeout);

        const ConversionRow &converted = w.files().rows().at(0);
        QCOMPARE(converted.rowState, RowState::Completed);
        QCOMPARE(converted.outputPath, output.filePath("short.3gp"));
        const ProbeResult probed = probeMedia(converted.outputPath);
        QVERIFY2(probed.mediaInfo.contains("Video: h263") && probed.mediaInfo.contains("Audio: aac"),
                 qPrintable(probed.mediaInfo));
    }

    void aWorkerOfAnEndedRunLeavesTheRowAlone()
    {
        QList<WorkerStart> workers;
        SchedulerUnderTest s([&](WorkerStart start) {
            workers << start;
            return true;
        });
        // Room for the worker of the cancelled run, which still counts until it ends.
        s.configuration.processLimit = 2;
        s.files.addFile("a.avi", shortClip);
        s.scheduler->OnConversion();
        QTRY_COMPARE_WITH_TIMEOUT(workers.size(), 1, runTimeout);
        // The first worker is not told to end by the test, so from here on it is a leftover that
        // still holds a place in the count.
        s.scheduler->OnConversion(); // cancel: the row is Ready again
        s.scheduler->OnConversion(); // a new run starts it once more
        QTRY_COMPARE_WITH_TIMEOUT(workers.size(), 2, runTimeout);
        QCOMPARE(workers[0].ticket.row, workers[1].ticket.row);
        // Both workers have the same row, so only the run number can tell the old one's reports
        // from the new one's.
        QVERIFY(workers[0].ticket.runNumber != workers[1].ticket.runNumber);

        // Sends a worker's reports in their usual order, from a thread other than the test's. Size
        // and state differ between the two calls, so the checks can tell whose report reached the
        // list.
        const auto reportFromWorker = [&](const WorkerStart &worker, const QString &size, RowState state) {
            bool done = false;
            std::thread thread([&] {
                worker.host->showProgress(worker.ticket, size, 50);
                ConversionOutcome outcome;
                outcome.rowState = state;
                outcome.statusText = "reported";
                worker.host->finishRow(worker.ticket, outcome);
                worker.host->workerEnded();
                done = true;
            });
            QTRY_VERIFY(done);
            thread.join();
        };
        reportFromWorker(workers[0], "9 MB", RowState::Failed);
        // The leftover reported a failure and 9 MB, but the row belongs to the new run: it goes on
        // converting and its size stays empty.
        QCOMPARE(s.files.rows().at(0).rowState, RowState::Converting);
        QCOMPARE(s.view.cellText(0, ConversionList::newSizeColumn, 30), QString());

        reportFromWorker(workers[1], "1 MB", RowState::Completed);
        QCOMPARE(s.files.rows().at(0).rowState, RowState::Completed);
        QCOMPARE(s.view.cellText(0, ConversionList::newSizeColumn, 30), QString("1 MB"));
        // Two workers were counted and both have ended. The old one's reports are ignored, but its
        // end still has to lower the count.
        QCOMPARE(s.run.runningCount.load(), 0);
    }

    void aNegativeLimitSetsNoLimitAndZeroStartsNothing_data()
    {
        QTest::addColumn<int>("processLimit");
        QTest::addColumn<int>("startedAtFirstTick");
        // There are four files, so -1 starts all 4 in one tick, 0 starts none and 2 starts two.
        QTest::newRow("negative") << -1 << 4;
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("two") << 2 << 2;
    }

    void aNegativeLimitSetsNoLimitAndZeroStartsNothing()
    {
        QFETCH(int, processLimit);
        QFETCH(int, startedAtFirstTick);
        QList<WorkerStart> workers;
        SchedulerUnderTest s([&](WorkerStart start) {
            workers << start;
            return true;
        });
        s.configuration.processLimit = processLimit;
        for (int i = 0; i < 4; ++i)
            s.files.addFile(QStringLiteral("%1.avi").arg(i), shortClip);
        s.scheduler->OnConversion();
        s.scheduler->OnTimer(JobScheduler::schedulerTimerId);
        QCOMPARE(workers.size(), startedAtFirstTick);
        // A limit of 0 leaves the run active with nothing started, since rows are still Ready; it
        // is not taken for a run that has finished.
        QCOMPARE(s.run.conversionActive.load(), 1);
        for (const WorkerStart &worker : workers)
            worker.host->workerEnded();
    }
};

// Widgets need a full QApplication, so the variant without a GUI would not do here.
QTEST_MAIN(JobSchedulerTest)
#include "tst_job_scheduler.moc"
