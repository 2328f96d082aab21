/*
 * Runs the conversion worker without a window and checks what it reports to its host.
 * RecordingHost stores the reports in order under a lock, and the tests read that list once the
 * worker has reported its end. The real ffmpeg serves for a conversion that works and for one with
 * a refused encoder; small shell scripts named in TAVRINMC_FFMPEG take its place where the output
 * has to be exact. convertRow is done when it returns, while launchConversionWorker works on a
 * thread of its own, so the test of it has to wait.
 */
#include "engine/CommandLineBuilder.h"
#include "engine/CommandRendering.h"
#include "engine/ConversionWorker.h"
#include "list/MediaProbe.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// A host without a window: it records every report, in order, with the thread it came from.
class RecordingHost : public ConversionHost
{
public:
    // One call from the worker. Fields that do not belong to the kind stay default-constructed, so
    // look at kind before progress or outcome.
    struct Report
    {
        QString kind; // "progress", "finish" or "ended"
        RowTicket ticket;
        ConversionProgress progress;
        ConversionOutcome outcome;
        std::thread::id thread;
    };

    // A stop is requested once this many progress reports have arrived; 0 for never.
    int progressUntilStop = 0;
    std::stop_source stop;

    void showProgress(RowTicket ticket, const ConversionProgress &progress) override
    {
        std::lock_guard lock(mutex);
        reports.append({"progress", ticket, progress, {}, std::this_thread::get_id()});
        // The count is raised before the comparison, so it is at least 1 here and a limit of 0
        // never matches. With a limit of 2 the second report requests the stop, from inside the
        // worker's own call.
        if (++progressCount == progressUntilStop)
            stop.request_stop();
    }

    void finishRow(RowTicket ticket, const ConversionOutcome &outcome) override
    {
        std::lock_guard lock(mutex);
        reports.append({"finish", ticket, {}, outcome, std::this_thread::get_id()});
    }

    void workerEnded(RowTicket ticket) override
    {
        std::lock_guard lock(mutex);
        reports.append({"ended", ticket, {}, {}, std::this_thread::get_id()});
        workerEnd.notify_all(); // under the lock, so the waiter cannot leave before this returns
    }

    bool waitForWorkerEnd()
    {
        std::unique_lock lock(mutex);
        // The condition looks at the stored reports, so an end that came before the wait began is
        // seen too. After 60 seconds without one the result is false and the test fails instead of
        // hanging.
        return workerEnd.wait_for(lock, std::chrono::seconds(60), [this] {
            return !reports.isEmpty() && reports.last().kind == "ended";
        });
    }

    // Takes no lock, so call it only when no worker can still be adding reports.
    QList<Report> reportsOfKind(const QString &kind) const
    {
        QList<Report> found;
        for (const Report &report : reports) {
            if (report.kind == kind)
                found.append(report);
        }
        return found;
    }

    QList<Report> reports;

private:
    // Guards reports and progressCount while a worker thread may be calling in.
    std::mutex mutex;
    std::condition_variable workerEnd;
    int progressCount = 0;
};

// The three numbers differ, so a ticket whose fields were mixed up on the way back would fail the
// comparisons.
const RowTicket ticket {3, 1, 7};

// The worker's last report is always its end, and it comes exactly once.
bool endsOnceAndLast(const RecordingHost &host)
{
    return !host.reports.isEmpty() && host.reports.last().kind == "ended" && host.reportsOfKind("ended").size() == 1;
}

} // namespace

class ConversionWorkerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        QVERIFY2(!realConverterPath().isEmpty(), "these tests need ffmpeg on the search path");
        // The space and the ü in the name, and the space in the output folder below, make every
        // command built here depend on paths being passed on intact.
        clipPath = makeTestClip(folder.path(), "clip ü.mkv", 2);
        QVERIFY(!clipPath.isEmpty());
        outputFolder = folder.filePath("con verted");
        QVERIFY(QDir().mkdir(outputFolder));
    }

    void convertsARealClip()
    {
        EnvironmentOverride program("TAVRINMC_FFMPEG", realConverterPath());
        const ConverterCommand command = clipConversion();
        RecordingHost host;
        convertRow({&host, ticket, command, 2}, {});

        const QList<RecordingHost::Report> finishes = host.reportsOfKind("finish");
        QCOMPARE(finishes.size(), 1);
        QCOMPARE(finishes[0].outcome, (ConversionOutcome {RowState::Completed, ""}));
        QCOMPARE(finishes[0].ticket.rowId, ticket.rowId);
        QCOMPARE(finishes[0].ticket.runNumber, ticket.runNumber);

        const QList<RecordingHost::Report> progress = host.reportsOfKind("progress");
        QVERIFY(!progress.isEmpty());
        // ffmpeg's final line reads time=00:00:02.xx, with its speed.
        const ConversionProgress last = progress.last().progress;
        // So small a clip stays under a megabyte, hence 0. The 100 percent comes from the time
        // reached, measured against the duration of 2 seconds given to convertRow.
        QCOMPARE((std::pair {last.newSizeMegabytes, last.percent}), (std::pair {0, 100}));
        // pace is optional. This check leaves the test when it is empty, so the next line may
        // dereference it.
        QVERIFY(last.pace);
        QVERIFY2(qAbs(last.pace->doneSeconds - 2.0) < 0.1, qPrintable(QString::number(last.pace->doneSeconds)));
        QVERIFY(endsOnceAndLast(host));
        QCOMPARE(host.reports.last().ticket.workerNumber, ticket.workerNumber);

        // Probing the written file shows that the conversion itself worked, whatever the worker
        // reported.
        const ProbeResult converted = probeMedia(command.outputPath);
        QCOMPARE(converted.durationText, QStringLiteral("00:00:02"));
        QVERIFY2(converted.mediaInfo.contains("Video: mpeg4") && converted.mediaInfo.contains("Audio: mp3"),
                 qPrintable(converted.mediaInfo));
    }

    void refusedEncoderEndsInError()
    {
        EnvironmentOverride program("TAVRINMC_FFMPEG", realConverterPath());
        Configuration choices = smallAvi();
        choices.showAll = 1;
        choices.videoCodecIndex = 21; // mpeg4
        choices.audioCodecIndex = 11; // libfaac, long gone from ffmpeg
        RecordingHost host;
        // The command goes to ffmpeg just as the choices name it, with no fitting to the encoders
        // it has, so libfaac really reaches it and is refused.
        convertRow({&host, ticket, renderCommand(buildCommandLine(choices, clipPath)), 2}, {});

        QVERIFY(host.reportsOfKind("progress").isEmpty());
        const QList<RecordingHost::Report> finishes = host.reportsOfKind("finish");
        QCOMPARE(finishes.size(), 1);
        QCOMPARE(finishes[0].outcome.rowState, RowState::Failed);
        QVERIFY2(finishes[0].outcome.errorText.endsWith("Unknown encoder 'libfaac'\n"),
                 qPrintable(finishes[0].outcome.errorText));
        QVERIFY(endsOnceAndLast(host));
    }

    void programThatCannotRunEndsInError_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("searchPath");
        QTest::addColumn<QStringList>("explanation");

        // The folder "nowhere" is never created, so starting this path fails with the system's own
        // message.
        const QString missing = folder.filePath("nowhere/ffmpeg");
        QTest::newRow("named program missing") << missing << qEnvironmentVariable("PATH")
                                               << QStringList {"\"" + missing + "\"", "No such file or directory"};
        // The search path names a folder that is not created either, so no ffmpeg can be found on
        // it. The message has to name the variable with which a user can point to one.
        QTest::newRow("no program anywhere") << QString() << folder.filePath("empty")
                                             << QStringList {"ffmpeg was not found", "TAVRINMC_FFMPEG"};
    }

    void programThatCannotRunEndsInError()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, searchPath);
        QFETCH(QStringList, explanation);

        EnvironmentOverride program("TAVRINMC_FFMPEG", chosen);
        EnvironmentOverride path("PATH", searchPath);
        RecordingHost host;
        convertRow({&host, ticket, clipConversion(), 2}, {});

        const QList<RecordingHost::Report> finishes = host.reportsOfKind("finish");
        QCOMPARE(finishes.size(), 1);
        QCOMPARE(finishes[0].outcome.rowState, RowState::Failed);
        for (const QString &part : explanation)
            QVERIFY2(finishes[0].outcome.errorText.contains(part), qPrintable(finishes[0].outcome.errorText));
        QVERIFY(endsOnceAndLast(host));
    }

    void lineTooLongStartsNoChild()
    {
        const QString marker = folder.filePath("started");
        EnvironmentOverride program("TAVRINMC_FFMPEG",
                                    writeStandIn(folder.path(), "marking.sh", "touch '" + marker.toLocal8Bit() + "'\n"));
        // With its slash the folder name alone has 2101 characters, which takes the command line
        // over the worker's limit. The folder need not exist, as the row fails before anything is
        // started.
        const QString deepFolder = "/" + QString(2100, u'd');
        RecordingHost host;
        const StructuredCommand tooLong = buildCommandLine(aviChoices(deepFolder, "64", "48"), clipPath);
        convertRow({&host, ticket, renderCommand(tooLong), 2}, {});

        const QList<RecordingHost::Report> finishes = host.reportsOfKind("finish");
        QCOMPARE(finishes.size(), 1);
        QCOMPARE(finishes[0].outcome.rowState, RowState::Failed);
        QVERIFY2(finishes[0].outcome.errorText.contains("command line is too long"),
                 qPrintable(finishes[0].outcome.errorText));
        QVERIFY(endsOnceAndLast(host));
        QVERIFY(!QFile::exists(marker));
    }

    void errorTextFollowsTheBanner()
    {
        // The script prints two banner lines and then the complaint. The shell's printf turns the
        // octal escapes into the two UTF-8 bytes of ü, so the test also covers the decoding of the
        // output.
        EnvironmentOverride program(
            "TAVRINMC_FFMPEG",
            writeStandIn(folder.path(), "banner.sh",
                         "printf 'FFmpeg version SVN-r15815\\n  built on Nov 22 2008, gcc: 4.2.4 (mingw32-2)\\n"
                         "Unknown format \\303\\274\\n'\nexit 1\n"));
        RecordingHost host;
        convertRow({&host, ticket, clipConversion(), 2}, {});

        const QList<RecordingHost::Report> finishes = host.reportsOfKind("finish");
        QCOMPARE(finishes.size(), 1);
        // The banner is cut after its closing bracket, so the line break that ended it remains at
        // the front of the error text.
        QCOMPARE(finishes[0].outcome, failedConversion(QString::fromUtf8("\nUnknown format ü\n")));
    }

    // A stop ends the child at once; what it had still to say, and its outcome, are
    // not reported.
    void aStoppedWorkerReportsNoOutcome()
    {
        // This loop never ends by itself, so convertRow can return only if the stop ends the
        // child.
        EnvironmentOverride program(
            "TAVRINMC_FFMPEG",
            writeStandIn(folder.path(), "progress.sh",
                         "while :; do printf 'size=  2048kB time=00:00:01.00\\r'; sleep 0.02; done\n"));
        RecordingHost host;
        host.progressUntilStop = 2;
        convertRow({&host, ticket, clipConversion(), 4}, host.stop.get_token());

        const QList<RecordingHost::Report> progress = host.reportsOfKind("progress");
        // The stop is requested within the second report, and no third may follow although the
        // script keeps printing.
        QCOMPARE(progress.size(), 2);
        // 2048kB are 2 MB, and 1 of 4 seconds is 25 percent. The line gives no speed, so the
        // expected progress has no pace.
        QCOMPARE(progress[0].progress, (ConversionProgress {2, 25}));
        QVERIFY(host.reportsOfKind("finish").isEmpty());
        QVERIFY(endsOnceAndLast(host));
    }

    void startsOnAThreadOfItsOwn()
    {
        // The script exits with 0 after its complaint, yet the row has to fail: the text decides
        // here, not the exit code.
        EnvironmentOverride program("TAVRINMC_FFMPEG",
                                    writeStandIn(folder.path(), "complaint.sh", "echo 'No such filter'\n"));
        RecordingHost host;
        // Declared after the host and the override, so its destructor joins the thread before
        // either of them goes, even when a check below leaves the test early.
        std::jthread worker = launchConversionWorker({&host, ticket, clipConversion(), 2});
        QVERIFY(host.waitForWorkerEnd());

        QCOMPARE(host.reports.size(), 2);
        QCOMPARE(host.reports[0].outcome, failedConversion("No such filter\n"));
        QVERIFY(host.reports[0].thread != std::this_thread::get_id());
        QCOMPARE(host.reports[1].thread, host.reports[0].thread);
    }

private:
    // Reads outputFolder, which initTestCase sets, so it is of use only from then on.
    Configuration smallAvi() const { return aviChoices(outputFolder, "64", "48"); }
    ConverterCommand clipConversion() const { return renderCommand(buildCommandLine(smallAvi(), clipPath)); }

    QTemporaryDir folder;
    QString clipPath;
    QString outputFolder;
};

QTEST_GUILESS_MAIN(ConversionWorkerTest)
#include "tst_conversion_worker.moc"
