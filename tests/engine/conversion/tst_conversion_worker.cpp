/*
 * Runs single conversions through convertRow, with the real ffmpeg or a shell script in its place,
 * and checks what the worker tells its host and what it leaves on disk. A test points
 * TAVRINMC_FFMPEG at the program, builds a command, turns it into a WorkerStart and hands that
 * over with a stop token. convertRow works on the calling thread, so when it returns the host
 * holds the full list of reports and can be read without waiting. The one test that launches a
 * separate thread has to wait for the "ended" report first. The source clip and the output folder
 * are made once in initTestCase and shared by the tests.
 */
#include "engine/command/CommandLineBuilder.h"
#include "engine/command/CommandRendering.h"
#include "engine/conversion/ConversionWorker.h"
#include "engine/run/PartFile.h"
#include "list/MediaProbe.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A host without a window: it records every report, in order, with the thread it came from.
class RecordingHost : public ConversionHost
{
public:
    // One shape serves all three kinds of report. The parts a kind does not carry stay
    // default-built: a "finish" has an empty progress, an "ended" has neither progress nor
    // outcome.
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
    // Works only for a test that passes this source's token to convertRow. Tests that pass {} give
    // a token that can never be stopped.
    std::stop_source stop;
    // Done on the worker's thread at the first progress report, while ffmpeg runs.
    std::function<void()> atFirstProgress;

    // The order matters: the report is recorded, then the hook runs, then the stop is requested.
    // With progressUntilStop at 1, the hook has therefore changed the disk before the worker can
    // notice the stop. The hook runs with the mutex held, so it must not report to this host or
    // wait on it.
    void showProgress(RowTicket ticket, const ConversionProgress &progress) override
    {
        std::lock_guard lock(mutex);
        reports.append({"progress", ticket, progress, {}, std::this_thread::get_id()});
        if (++progressCount == 1 && atFirstProgress)
            atFirstProgress();
        // The count is at least 1 here, so a progressUntilStop of 0 never matches.
        if (progressCount == progressUntilStop)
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

    // Returns false if no end comes within 60 seconds. The condition looks at the recorded reports
    // and not at the wake-up itself, so an end that came before the wait began is still seen.
    bool waitForWorkerEnd()
    {
        std::unique_lock lock(mutex);
        return workerEnd.wait_for(lock, std::chrono::seconds(60), [this] {
            return !reports.isEmpty() && reports.last().kind == "ended";
        });
    }

    // Takes no lock, so call it once the worker has ended: after convertRow has returned or
    // waitForWorkerEnd has given true.
    QList<Report> reportsOfKind(const QString &kind) const
    {
        QList<Report> found;
        for (const Report &report : reports) {
            if (report.kind == kind)
                found.append(report);
        }
        return found;
    }

    // Open to the tests and read by them without the lock, under the same rule as reportsOfKind.
    QList<Report> reports;

private:
    // Guards reports and progressCount while a worker on another thread may still be adding to
    // them.
    std::mutex mutex;
    std::condition_variable workerEnd;
    int progressCount = 0;
};

// Three different numbers, so that a ticket whose fields got mixed up on the way to the host fails
// the comparisons.
const RowTicket ticket {3, 1, 7};

// The worker's last report is always its end, and it comes exactly once.
bool endsOnceAndLast(const RecordingHost &host)
{
    // The count is needed beside the check of the last report: "finish", "ended", "ended" also
    // finishes on an end, but has two of them. The test for an empty list comes first because
    // last() needs an element.
    return !host.reports.isEmpty() && host.reports.last().kind == "ended" && host.reportsOfKind("ended").size() == 1;
}

} // namespace

class ConversionWorkerTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the tests and skips them all if it fails, so they can rely on the
    // clip and the folder being there.
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        QVERIFY2(!realConverterPath().isEmpty(), "these tests need ffmpeg on the search path");
        // The blank and the ü in the name, and the blank in the folder's name below, take every
        // run on this clip through paths that need correct quoting and encoding.
        clipPath = makeTestClip(folder.path(), "clip ü.mkv", 2);
        QVERIFY(!clipPath.isEmpty());
        outputFolder = folder.filePath("con verted");
        QVERIFY(QDir().mkdir(outputFolder));
    }

    void convertsARealClip()
    {
        EnvironmentOverride program("TAVRINMC_FFMPEG", realConverterPath());
        const StructuredCommand command = clipConversion().composed;
        RecordingHost host;
        // The 2 is the length in seconds that percentages are worked out from; it matches the
        // length of the clip.
        convertRow(workerStartFor(&host, ticket, asRun(command), 2), {});

        const QList<RecordingHost::Report> finishes = host.reportsOfKind("finish");
        QCOMPARE(finishes.size(), 1);
        // The path reported is exactly the one asked for, since no other file held that name.
        QCOMPARE(finishes[0].outcome, (ConversionOutcome {RowState::Completed, "", command.outputPath}));
        QCOMPARE(finishes[0].ticket.rowId, ticket.rowId);
        QCOMPARE(finishes[0].ticket.runNumber, ticket.runNumber);

        const QList<RecordingHost::Report> progress = host.reportsOfKind("progress");
        QVERIFY(!progress.isEmpty());
        // ffmpeg's final line reads time=00:00:02.xx, with its speed.
        const ConversionProgress last = progress.last().progress;
        // The time may lie a little past the length given: 2.04 s of 2 s would be 102 per cent,
        // and still has to be shown as 100.
        QCOMPARE(last.percent, 100);
        // The output of a two-second clip holds a few kilobytes, no whole megabyte.
        QVERIFY2(last.newSizeKilobytes > 0 && last.newSizeKilobytes < 1024, qPrintable(QString::number(last.newSizeKilobytes)));
        // The pace can be absent. QVERIFY leaves the test in that case, so the next line never
        // dereferences an empty one.
        QVERIFY(last.pace);
        QVERIFY2(qAbs(last.pace->doneSeconds - 2.0) < 0.1, qPrintable(QString::number(last.pace->doneSeconds)));
        QVERIFY(endsOnceAndLast(host));
        QCOMPARE(host.reports.last().ticket.workerNumber, ticket.workerNumber);

        // Reads the file back from disk, so the test does not rest on the worker's own word that
        // the conversion is complete.
        const ProbeResult converted = probeMedia(command.outputPath);
        QCOMPARE(converted.durationText, QStringLiteral("00:00:02"));
        QVERIFY2(converted.mediaInfo.contains("Video: mpeg4") && converted.mediaInfo.contains("Audio: mp3"),
                 qPrintable(converted.mediaInfo));
    }

    void refusedEncoderEndsInError()
    {
        EnvironmentOverride program("TAVRINMC_FFMPEG", realConverterPath());
        Configuration choices = smallAvi();
        // The codec numbers below count in the full lists, so they need showAll set with them.
        choices.showAll = 1;
        choices.videoCodecIndex = 21; // mpeg4
        choices.audioCodecIndex = 11; // libfaac, long gone from ffmpeg
        RecordingHost host;
        const StructuredCommand command = buildCommandLine(choices, clipPath);
        convertRow(workerStartFor(&host, ticket, asRun(command), 2), {});

        // ffmpeg gives up before it encodes anything, so no progress line may have been taken from
        // its output.
        QVERIFY(host.reportsOfKind("progress").isEmpty());
        const QList<RecordingHost::Report> finishes = host.reportsOfKind("finish");
        QCOMPARE(finishes.size(), 1);
        QCOMPARE(finishes[0].outcome.rowState, RowState::Failed);
        // Compares the end of the text because ffmpeg's own lines come last, after the worker's
        // first line in plain words. The closing newline is kept.
        QVERIFY2(finishes[0].outcome.errorText.endsWith("Unknown encoder 'libfaac'\n"),
                 qPrintable(finishes[0].outcome.errorText));
        QVERIFY(endsOnceAndLast(host));
    }

    // A value with a blank that reached the engine (the checks of the boxes, the terminal
    // options and tmc.cfg passed by) stays its option's one argument: ffmpeg refuses it
    // instead of writing a second output named in it.
    void aTypedValueIsOneArgument_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("frame rate") << "frameRate";
        QTest::newRow("sample rate") << "sampleRate";
    }

    void aTypedValueIsOneArgument()
    {
        QFETCH(QString, field);
        EnvironmentOverride program("TAVRINMC_FFMPEG", realConverterPath());
        // Split at the blank, "25 /…/smuggled.mkv" would become a rate of 25 followed by a second
        // output file. The file's absence at the end shows that it stayed in one piece.
        const QString smuggled = folder.filePath("smuggled.mkv");
        Configuration choices = smallAvi();
        (field == "frameRate" ? choices.frameRate : choices.sampleRate) = "25 " + smuggled;
        const StructuredCommand command = buildCommandLine(choices, clipPath);
        // Checks the rendered arguments before the run, so a failure here points to the rendering
        // and not to ffmpeg.
        QVERIFY(renderCommand(command).arguments.contains("25 " + smuggled));
        RecordingHost host;
        convertRow(workerStartFor(&host, ticket, asRun(command), 2), {});

        // value(0) gives a default-built report if no finish came, where an index would run past
        // the end of the list.
        QCOMPARE(host.reportsOfKind("finish").value(0).outcome.rowState, RowState::Failed);
        QVERIFY(!QFileInfo::exists(smuggled));
        QVERIFY(!QFileInfo::exists(command.outputPath));
    }

    // What happens to the output while ffmpeg writes it: ffmpeg writes the part file it was
    // handed, whatever its name or the final name lead to meanwhile; a row is Completed only
    // with the part file whole, and its output never replaces anything; cleanup removes
    // the part file and nothing else.
    void theOutputIsCheckedAtTheEnd_data()
    {
        QTest::addColumn<QString>("happening");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QString>("failure"); // empty for Completed
        QTest::addColumn<QString>("finalName"); // where the output is at the end; empty for nowhere
        QTest::addColumn<QByteArray>("atPartName"); // what is left at the part file's name
        QTest::newRow("left alone") << "nothing" << false << "" << "clip.avi" << QByteArray();
        QTest::newRow("part removed") << "remove" << false << "is gone: it was removed while ffmpeg wrote it." << ""
                                      << QByteArray();
        QTest::newRow("part replaced") << "replace" << false << "was replaced by another file while ffmpeg wrote it."
                                       << "" << QByteArray("someone else's");
        // A stopped run has no outcome to compare, so the failure text stays empty and only the
        // disk is checked: the foreign file must survive the cleanup.
        QTest::newRow("part replaced, then cancelled") << "replace" << true << "" << "" << QByteArray("someone else's");
        // The name clip.avi is taken during the run, so the finished output moves on to the next
        // free name and the link stays.
        QTest::newRow("a link put at the final name") << "link" << false << "" << "clip (2).avi" << QByteArray();
        QTest::newRow("a link put at the part's name") << "link part" << false << "was replaced by another file" << ""
                                                       << QByteArray("precious");
    }

    void theOutputIsCheckedAtTheEnd()
    {
        QFETCH(QString, happening);
        QFETCH(bool, stopped);
        QFETCH(QString, failure);
        QFETCH(QString, finalName);
        QFETCH(QByteArray, atPartName);
        EnvironmentOverride program("TAVRINMC_FFMPEG", realConverterPath());
        QTemporaryDir outputs;
        // Sends the output to a folder used by this row alone, so that the whole listing can be
        // compared at the end.
        StructuredCommand command = clipConversion().composed;
        command.outputPath = outputs.filePath("clip.avi");
        const QString victim = folder.filePath("victim");
        // The file the links lead to. Its bytes would change if anything were written through a
        // link.
        QVERIFY(writeFileBytes(victim, "precious"));
        RecordingHost host;
        // The part file exists from here on, before ffmpeg starts, which is why its name and
        // permissions can be checked already.
        const WorkerStart start = workerStartFor(&host, ticket, asRun(command), 2);
        const QString partPath = start.output->partPath();
        // Nobody but the owner may read the half-written output.
        QCOMPARE(QFileInfo(partPath).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
        QVERIFY2(QFileInfo(partPath).fileName().startsWith(".clip.avi.tavrinmc-"), qPrintable(partPath));
        // Nothing has the final name while the conversion runs.
        QVERIFY(!QFileInfo::exists(command.outputPath));
        // Called from inside convertRow, on this thread, so the locals captured by reference are
        // still alive.
        host.atFirstProgress = [&] {
            // Removing the name first matters for "replace" too: the write then makes a new file,
            // where writing to the old name would only alter the file ffmpeg has open. A link also
            // needs the name to be free.
            if (happening == "remove" || happening == "replace" || happening == "link part")
                QFile::remove(partPath);
            if (happening == "replace")
                writeFileBytes(partPath, "someone else's");
            if (happening == "link")
                QFile::link(victim, command.outputPath);
            if (happening == "link part")
                QFile::link(victim, partPath);
        };
        host.progressUntilStop = stopped ? 1 : 0;
        convertRow(start, host.stop.get_token());

        const QList<RecordingHost::Report> finishes = host.reportsOfKind("finish");
        if (!stopped) {
            QCOMPARE(finishes.size(), 1);
            const ConversionOutcome outcome = finishes[0].outcome;
            QCOMPARE(outcome.rowState, failure.isEmpty() ? RowState::Completed : RowState::Failed);
            QVERIFY2(failure.isEmpty() ? outcome.errorText.isEmpty() : outcome.errorText.contains(failure),
                     qPrintable(outcome.errorText));
            QCOMPARE(outcome.outputPath, finalName.isEmpty() ? QString() : outputs.filePath(finalName));
        }
        // An AVI file begins with the letters RIFF, so this tells the converted output from the
        // "precious" file behind a link.
        if (!finalName.isEmpty())
            QVERIFY(fileBytes(outputs.filePath(finalName)).startsWith("RIFF"));
        QCOMPARE(fileBytes(victim), QByteArray("precious"));
        // A name that is gone reads as no bytes. For "link part" the read follows the link and
        // finds "precious", which shows that cleanup left the link in place.
        QCOMPARE(fileBytes(partPath), atPartName);
        // Builds the full listing expected. For "link" it is "clip (2).avi" and "clip.avi"; for
        // "remove" both entries are empty and are dropped, which leaves an empty folder.
        QStringList expected {finalName, happening == "link" ? "clip.avi" : ""};
        if (!atPartName.isEmpty())
            expected << QFileInfo(partPath).fileName();
        expected.removeAll("");
        expected.sort();
        QCOMPARE(QDir(outputs.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                QDir::Name),
                 expected);
    }

    // A failure's first line says in plain words what went wrong; ffmpeg's own lines follow.
    void aFailureIsSaidInWords_data()
    {
        QTest::addColumn<QString>("source");  // "clip", "gone" or "text"
        QTest::addColumn<QString>("output");  // "folder" or "full disk"
        QTest::addColumn<int>("audioCodec");  // in the full lists; -1 for the usual MP3
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("a full disk") << "clip" << "full disk" << -1 << "The disk is full.";
        QTest::newRow("a source that vanished") << "gone" << "folder" << -1 << "No such file: \"%1\".";
        QTest::newRow("a missing encoder") << "clip" << "folder" << 11 << "This ffmpeg has no encoder for the chosen codec.";
        QTest::newRow("a source that is not media") << "text" << "folder" << -1
                                                    << "The source is not media that ffmpeg can read.";
    }

    void aFailureIsSaidInWords()
    {
        QFETCH(QString, source);
        QFETCH(QString, output);
        QFETCH(int, audioCodec);
        QFETCH(QString, firstLine);
        EnvironmentOverride program("TAVRINMC_FFMPEG", realConverterPath());
        QString input = clipPath;
        if (source == "gone")
            input = folder.filePath("gone.mkv");
        if (source == "text") {
            input = folder.filePath("notes.mkv");
            // The inner block closes the file, and so writes it out, before ffmpeg opens it. 4096
            // times the letter x holds no media header.
            QFile notes(input);
            QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write(QByteArray(4096, 'x')) == 4096);
        }
        Configuration choices = smallAvi();
        if (audioCodec >= 0) {
            choices.showAll = 1;
            choices.videoCodecIndex = 21; // mpeg4
            choices.audioCodecIndex = audioCodec;
        }
        const StructuredCommand command = buildCommandLine(choices, input);
        RecordingHost host;
        // Must come before the swap below, which needs the part file's descriptor to be open.
        const WorkerStart start = workerStartFor(&host, ticket, asRun(command), 2);
        if (output == "full disk") {
            // Everything written to /dev/full fails as on a full disk: ffmpeg is handed
            // it in place of the part file.
            const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
            // dup2 keeps the descriptor's number and changes what it refers to. The part file
            // itself stays on disk under its name, and the worker still has to remove it.
            QVERIFY(full >= 0 && ::dup2(full, start.output->descriptor()) >= 0);
            ::close(full);
        }
        convertRow(start, {});
        QVERIFY(!QFileInfo::exists(command.outputPath));
        QVERIFY(!QFileInfo::exists(start.output->partPath()));

        const QList<RecordingHost::Report> finishes = host.reportsOfKind("finish");
        QCOMPARE(finishes.size(), 1);
        QCOMPARE(finishes[0].outcome.rowState, RowState::Failed);
        const QStringList lines = finishes[0].outcome.errorText.split(u'\n', Qt::SkipEmptyParts);
        // arg() is called only for a text with a %1 in it, because Qt prints a warning when there
        // is no place to fill.
        QCOMPARE(lines.value(0), firstLine.contains("%1") ? firstLine.arg(input) : firstLine);
        QVERIFY2(lines.size() >= 2, qPrintable(finishes[0].outcome.errorText)); // ffmpeg's own words follow
    }

    void programThatCannotRunEndsInError_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("searchPath");
        QTest::addColumn<QStringList>("explanation");

        // Nothing creates this folder, so starting the program fails with the system's own
        // message, which the row has to pass on.
        const QString missing = folder.filePath("nowhere/ffmpeg");
        // The search path stays as it was, with a working ffmpeg on it. A named program that is
        // missing must end in an error and not fall back to that one.
        QTest::newRow("named program missing") << missing << qEnvironmentVariable("PATH")
                                               << QStringList {"\"" + missing + "\"", "No such file or directory"};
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
        convertRow(workerStartFor(&host, ticket, clipConversion(), 2), {});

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
        // A single folder name of 2100 letters is far beyond the 255 bytes Linux file systems
        // commonly allow, so no part file could be made in it. The worker's start is therefore
        // prepared for a real folder, and the long path is put in afterwards.
        const QString deepFolder = "/" + QString(2100, u'd');
        RecordingHost host;
        const StructuredCommand tooLong = buildCommandLine(aviChoices(deepFolder, "64", "48"), clipPath);
        QTemporaryDir elsewhere;
        StructuredCommand intoFolder = tooLong;
        intoFolder.outputPath = elsewhere.filePath("out.avi");
        // The line is as long as the path it was composed with.
        WorkerStart start = workerStartFor(&host, ticket, asRun(intoFolder), 2);
        // Only the composed command gets the long path; the open part file still belongs to the
        // real folder.
        start.plan.conversion.composed.outputPath = tooLong.outputPath;
        convertRow(start, {});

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
        // The script prints two banner lines and then the message. The octal 303 274 are the two
        // UTF-8 bytes of ü, so the test also covers the decoding.
        EnvironmentOverride program(
            "TAVRINMC_FFMPEG",
            writeStandIn(folder.path(), "banner.sh",
                         "printf 'FFmpeg version SVN-r15815\\n  built on Nov 22 2008, gcc: 4.2.4 (mingw32-2)\\n"
                         "Unknown format \\303\\274\\n'\nexit 1\n"));
        RecordingHost host;
        convertRow(workerStartFor(&host, ticket, clipConversion(), 2), {});

        const QList<RecordingHost::Report> finishes = host.reportsOfKind("finish");
        QCOMPARE(finishes.size(), 1);
        // The leading newline is the one that ended the "built on" line: the text is cut right
        // after the banner's last character.
        QCOMPARE(finishes[0].outcome, failedConversion(QString::fromUtf8("\nUnknown format ü\n")));
    }

    // A stop ends the child at once; what it had still to say, and its outcome, are
    // not reported.
    void aStoppedWorkerReportsNoOutcome()
    {
        // The script never ends by itself, so convertRow returns only because the stop ends it.
        // The carriage return closes each progress line, as in ffmpeg's own output.
        EnvironmentOverride program(
            "TAVRINMC_FFMPEG",
            writeStandIn(folder.path(), "progress.sh",
                         "while :; do printf 'size=  2048kB time=00:00:01.00\\r'; sleep 0.02; done\n"));
        RecordingHost host;
        host.progressUntilStop = 2;
        convertRow(workerStartFor(&host, ticket, clipConversion(), 4), host.stop.get_token());

        const QList<RecordingHost::Report> progress = host.reportsOfKind("progress");
        // Exactly two: the stop is requested inside the second report, and lines the script prints
        // after that must not reach the host.
        QCOMPARE(progress.size(), 2);
        // Of the 4 seconds the worker was told the conversion writes.
        QCOMPARE(progress[0].progress, (ConversionProgress {2048, 25, {}, 4}));
        QVERIFY(host.reportsOfKind("finish").isEmpty());
        QVERIFY(endsOnceAndLast(host));
    }

    void startsOnAThreadOfItsOwn()
    {
        // The script ends with status 0 but prints no progress line. That counts as a failure,
        // with whatever it printed as the error text.
        EnvironmentOverride program("TAVRINMC_FFMPEG",
                                    writeStandIn(folder.path(), "complaint.sh", "echo 'No such filter'\n"));
        RecordingHost host;
        // Keep the jthread in a variable: its destructor requests a stop and joins. Declared after
        // the host, it is destroyed first, so the host outlives the thread that reports to it.
        std::jthread worker = launchConversionWorker(workerStartFor(&host, ticket, clipConversion(), 2));
        QVERIFY(host.waitForWorkerEnd());

        // One finish and one end. Reading the list is allowed here because the wait above has seen
        // the end.
        QCOMPARE(host.reports.size(), 2);
        QCOMPARE(host.reports[0].outcome, failedConversion("No such filter\n"));
        QVERIFY(host.reports[0].thread != std::this_thread::get_id());
        QCOMPARE(host.reports[1].thread, host.reports[0].thread);
    }

private:
    Configuration smallAvi() const { return aviChoices(outputFolder, "64", "48"); }
    FittedCommand clipConversion() const { return asRun(buildCommandLine(smallAvi(), clipPath)); }
    // Puts the same command in both halves, so nothing is shortened or changed on the way and
    // composed gives back the command passed in.
    static FittedCommand asRun(const StructuredCommand &command) { return {command, command}; }

    // Created with the test object and deleted with its contents at the end. Scripts, markers and
    // sources from different tests share it, so their file names must differ.
    QTemporaryDir folder;
    QString clipPath;
    QString outputFolder;
};

// Starts a QCoreApplication without a GUI, so the tests run where there is no display.
QTEST_GUILESS_MAIN(ConversionWorkerTest)
#include "tst_conversion_worker.moc"
