/*
 * Runs short shell scripts as real child processes and checks what the two ways of running a child
 * give back. A captured run returns the output as one byte array; a monitored run passes it chunk
 * by chunk to a chunk handler, then reports the last chunk and the exit to an end handler. The
 * scripts often print their own process id first, which lets a test ask the system whether the
 * child has ended or been reaped. The remaining tests cover stopping, failed starts and the
 * descriptors a child inherits. Linux is required, since /proc is read throughout.
 */
#include "platform/ChildRunner.h"

#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <thread>

#include <cerrno>
#include <csignal>
#include <unistd.h>

// Lets a ChildExit be a column of test data and be fetched with QFETCH. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(ChildExit)

namespace {

// Everything a monitored run handed to its handlers.
struct MonitoredRecord
{
    QList<QByteArray> chunks;
    QList<bool> progress;
    bool ended = false;
    QByteArray lastChunk;
    bool progressSeen = false;
    ChildExit exit;
};

// Handlers that record what they are given; a chunk holds progress when it holds "PROGRESS".
MonitoredHandlers recordingHandlers(MonitoredRecord &record, std::function<void(QByteArrayView)> onChunk = {})
{
    MonitoredHandlers handlers;
    // The record is held by reference and must outlive the run; onChunk is held by value because
    // the parameter is gone once this function returns.
    handlers.handleChunk = [&record, onChunk](QByteArrayView chunk) {
        record.chunks.append(chunk.toByteArray());
        record.progress.append(chunk.contains("PROGRESS"));
        // Called after the chunk is recorded, so during the first chunk record.chunks.size() is
        // already 1. The block test below depends on this order.
        if (onChunk)
            onChunk(chunk);
        return record.progress.last();
    };
    handlers.handleEnd = [&record](QByteArrayView lastChunk, bool progressSeen, ChildExit exit) {
        record.ended = true;
        record.lastChunk = lastChunk.toByteArray();
        record.progressSeen = progressSeen;
        record.exit = exit;
    };
    return handlers;
}

// True once no process of that id exists any more, not even as a zombie: it was reaped.
bool isGone(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Waits until the process has ended and is waiting to be reaped.
bool waitUntilEnded(pid_t pid)
{
    // In /proc/<id>/stat the state follows the command name in parentheses, as in "77 (sh) Z 1",
    // and Z means ended but not reaped. Once the child is reaped the file is gone and this returns
    // false after ten seconds, so it must be called while the runner cannot reap yet, such as from
    // inside a handler.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z "))
            return true;
        QThread::msleep(5);
    }
    return false;
}

// The descriptors of a child as "number -> target" lines, from ls run in its place.
const QByteArray listDescriptors = "exec ls -l /proc/self/fd/\n";

// Reads the output of ls -l: from "... 64 3 -> /proc/77/fd" it takes the word before the arrow, 3,
// as the key and the rest as the target. Lines without an arrow, such as the total, are skipped.
QMap<int, QString> descriptorsIn(const QByteArray &listing)
{
    QMap<int, QString> descriptors;
    for (const QByteArray &line : listing.split('\n')) {
        const qsizetype arrow = line.indexOf(" -> ");
        if (arrow < 0)
            continue;
        const QByteArray before = line.first(arrow);
        const int number = before.sliced(before.lastIndexOf(' ') + 1).toInt();
        descriptors.insert(number, QString::fromLocal8Bit(line.sliced(arrow + 4)));
    }
    return descriptors;
}

} // namespace

class ChildRunnerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(folder.isValid()); }

    void capturesWhatTheChildPrints_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("output");

        // The same 6000 lines the shell loop below prints, ten bytes each and 60000 in all: 42
        // becomes "000000042" and a line break. The expected output is one byte shorter than the
        // capacity, which must therefore not exceed 60001.
        QByteArray numbered;
        for (int i = 0; i < 6000; ++i)
            numbered += QByteArray::number(i).rightJustified(9, '0') + '\n';

        QTest::newRow("silent child") << QByteArray("exit 3\n") << QByteArray();
        QTest::newRow("both streams in the order written")
            << QByteArray("echo one; echo two >&2; echo three\n") << QByteArray("one\ntwo\nthree\n");
        // cat returns at once only if its input is at its end; with an inherited terminal it would
        // wait.
        QTest::newRow("input is /dev/null") << QByteArray("cat; readlink /proc/$$/fd/0\n") << QByteArray("/dev/null\n");
        QTest::newRow("beyond the capacity the rest is dropped")
            << QByteArray("i=0; while [ $i -lt 6000 ]; do printf '%09d\\n' $i; i=$((i+1)); done\n")
            << numbered.first(probeCaptureCapacity - 1);
    }

    void capturesWhatTheChildPrints()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, output);

        const QString standIn = writeStandIn(folder.path(), "captured.sh", body);
        QCOMPARE(runCapturedChild(standIn, {}, probeCaptureCapacity), output);
    }

    void capturedRunPassesArgumentsUnchanged()
    {
        // The brackets make an empty argument visible as [] and show where each one ends, so a
        // blank, quote or line break that split an argument would be noticed.
        const QString standIn = writeStandIn(folder.path(), "arguments.sh", "for a; do printf '[%s]' \"$a\"; done\n");
        const QStringList arguments {"-i", "/my clips/\"a\" \\ b\n.avi", "", "-y", QString::fromUtf8("ü")};
        QCOMPARE(runCapturedChild(standIn, arguments, probeCaptureCapacity),
                 QByteArray("[-i][/my clips/\"a\" \\ b\n.avi][][-y][\xc3\xbc]"));
    }

    void capturedRunStopsAChildThatOutlivesItsOutput()
    {
        // The script closes both output streams and sleeps on, so the end of output comes long
        // before the end of the child. The runner has to end and reap it before returning, as
        // isGone() is false even for a zombie.
        const QString standIn = writeStandIn(folder.path(), "lingering.sh", "echo $$; exec >&- 2>&-; sleep 30\n");
        const QByteArray output = runCapturedChild(standIn, {}, probeCaptureCapacity);
        const pid_t pid = output.trimmed().toInt();
        QVERIFY(pid > 0);
        QVERIFY(isGone(pid));
    }

    void missingProgramCapturesNothing()
    {
        QCOMPARE(runCapturedChild(folder.filePath("missing"), {}, probeCaptureCapacity), QByteArray());
    }

    void handsOnChunksAndTheLastOne_data()
    {
        QTest::addColumn<int>("progressAt");
        QTest::addColumn<QList<bool>>("progress");
        QTest::addColumn<bool>("progressSeen");

        // Chunks: the id line, then 4999, 4999 and 2002 bytes of the block.
        QTest::newRow("progress cut by a chunk boundary") << 4995 << QList<bool> {false, false, false, false} << false;
        // The marker fills bytes 9994 to 10001 and this chunk ends at 9997, so four bytes fall on
        // each side. Chunks are searched one at a time, so neither half counts. The first entry of
        // each list belongs to the id line.
        QTest::newRow("progress across the second boundary") << 9994 << QList<bool> {false, false, false, false} << false;
        QTest::newRow("progress whole in the second chunk") << 5000 << QList<bool> {false, false, true, false} << true;
        QTest::newRow("progress whole in the last chunk") << 11000 << QList<bool> {false, false, false, true} << true;
    }

    void handsOnChunksAndTheLastOne()
    {
        QFETCH(int, progressAt);
        QFETCH(QList<bool>, progress);
        QFETCH(bool, progressSeen);

        QByteArray block(12000, '.');
        block.replace(progressAt, 8, "PROGRESS");
        QFile blockFile(folder.filePath("block"));
        QVERIFY(blockFile.open(QIODevice::WriteOnly) && blockFile.write(block) == block.size());
        blockFile.close();
        const QString release = folder.filePath("release");
        // A file left by the row before would let the script run on without waiting.
        QFile::remove(release);

        // The child prints its id, waits to be released, prints the block and ends. Only
        // when it has ended does the first handler return, so all of the block waits in
        // the pipe when the child's end could already be noticed.
        const QString standIn = writeStandIn(folder.path(), "block.sh",
                                             "echo $$\nwhile [ ! -e \"$1\" ]; do sleep 0.01; done\ncat \"$2\"\n");
        MonitoredRecord record;
        bool childEnded = false;
        // Acts on the id line alone, which arrives by itself because the script is still waiting.
        // Creating the file releases the script; its 12000 bytes fit into the pipe's usual 64 KiB,
        // so it can end while nobody reads.
        const auto onChunk = [&](QByteArrayView chunk) {
            if (record.chunks.size() != 1)
                return;
            QFile(release).open(QIODevice::WriteOnly);
            childEnded = waitUntilEnded(chunk.trimmed().toInt());
        };
        const std::optional<QString> failure = runMonitoredChild(
            standIn, {release, blockFile.fileName()}, recordingHandlers(record, onChunk));

        QVERIFY(!failure);
        QVERIFY(childEnded);
        QCOMPARE(record.chunks.size(), 4);
        QCOMPARE(record.chunks.mid(1), (QList<QByteArray> {block.first(4999), block.sliced(4999, 4999), block.sliced(9998)}));
        QCOMPARE(record.progress, progress);
        QVERIFY(record.ended);
        QCOMPARE(record.lastChunk, block.sliced(9998));
        QCOMPARE(record.progressSeen, progressSeen);
        QCOMPARE(record.exit, (ChildExit {true, 0, 0}));
    }

    void silentChildEndsWithAnEmptyChunk()
    {
        const QString standIn = writeStandIn(folder.path(), "silent.sh", "sleep 0.2\n");
        MonitoredRecord record;
        const std::optional<QString> failure = runMonitoredChild(standIn, {}, recordingHandlers(record));

        QVERIFY(!failure);
        QVERIFY(record.chunks.isEmpty());
        QVERIFY(record.ended);
        QCOMPARE(record.lastChunk, QByteArray());
        QCOMPARE(record.progressSeen, false);
    }

    // How the child ended reaches the end handler as waitpid tells it.
    void tellsHowTheChildEnded_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<ChildExit>("exit");
        QTest::newRow("exit 0") << QByteArray("echo done\n") << ChildExit {true, 0, 0};
        QTest::newRow("exit 3") << QByteArray("echo failed\nexit 3\n") << ChildExit {true, 3, 0};
        // The three values are whether the child exited by itself, its exit code and the signal
        // that killed it.
        QTest::newRow("killed") << QByteArray("echo dying\nkill -9 $$\n") << ChildExit {false, 0, SIGKILL};
    }

    void tellsHowTheChildEnded()
    {
        QFETCH(QByteArray, body);
        QFETCH(ChildExit, exit);
        MonitoredRecord record;
        // A text is returned only when the run itself fails; a child that exits with 3 or is
        // killed still gives none.
        QVERIFY(!runMonitoredChild(writeStandIn(folder.path(), "ends.sh", body), {}, recordingHandlers(record)));
        QVERIFY(record.ended);
        QCOMPARE(record.exit, exit);
    }

    // A stop stops the child at once, whether it prints or not; what it still had to
    // say is not handed on, and its end is not reported.
    void aStopEndsTheChildAtOnce_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("printing") << QByteArray("echo $$\nwhile :; do echo PROGRESS; sleep 0.02; done\n");
        // exec puts sleep in the shell's place, so the printed id is that of the sleeping process
        // itself.
        QTest::newRow("silent after its id") << QByteArray("echo $$\nexec sleep 60\n");
    }

    void aStopEndsTheChildAtOnce()
    {
        QFETCH(QByteArray, body);
        const QString standIn = writeStandIn(folder.path(), "stoppable.sh", body);
        std::stop_source stop;
        MonitoredRecord record;
        pid_t pid = 0;
        QElapsedTimer elapsed;
        std::thread run([&] {
            runMonitoredChild(standIn, {}, recordingHandlers(record, [&](QByteArrayView chunk) {
                                  if (pid == 0) {
                                      // The first chunk may already hold more than the id, such as
                                      // "77" followed by a PROGRESS line, so only the part before
                                      // the first line break is read. The clock starts at the stop
                                      // request and leaves out the start of the child.
                                      pid = chunk.first(chunk.indexOf('\n')).toByteArray().toInt();
                                      elapsed.start();
                                      stop.request_stop();
                                  }
                              }),
                              stop.get_token());
        });
        // The handler writes pid, elapsed and record on the other thread without a lock; only
        // after the join may they be read here.
        run.join();

        QVERIFY(pid > 0);
        QVERIFY2(elapsed.elapsed() < 5000, qPrintable(QString::number(elapsed.elapsed())));
        QCOMPARE(record.chunks.size(), 1);
        QVERIFY(!record.ended);
        QVERIFY(isGone(pid));
    }

    void aRunStoppedBeforeItBeginsStartsNoChild()
    {
        std::stop_source stop;
        stop.request_stop();
        MonitoredRecord record;
        // The program does not exist, so an attempt to start it would return a failure. Getting
        // none shows that the stop was noticed first.
        const std::optional<QString> failure =
            runMonitoredChild(folder.filePath("no/ffmpeg"), {}, recordingHandlers(record), stop.get_token());
        QVERIFY(!failure);
        QVERIFY(!record.ended);
    }

    void childThatCannotStartIsExplained_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("reason");

        const QString notExecutable = folder.filePath("not-executable");
        QFile file(notExecutable);
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\n");

        QTest::newRow("missing") << folder.filePath("no/ffmpeg") << "No such file or directory";
        QTest::newRow("not executable") << notExecutable << "Permission denied";
    }

    void childThatCannotStartIsExplained()
    {
        QFETCH(QString, program);
        QFETCH(QString, reason);

        MonitoredRecord record;
        const std::optional<QString> failure =
            runMonitoredChild(program, {"-i", "x"}, recordingHandlers(record));

        QVERIFY(failure);
        QVERIFY2(failure->contains("\"" + program + "\"") && failure->contains(reason), qPrintable(*failure));
        // A failed start is told by the return value alone; neither handler is called.
        QVERIFY(record.chunks.isEmpty());
        QVERIFY(!record.ended);
    }

    void childHoldsOnlyItsOwnStreams()
    {
        // A descriptor that someone else opened without close-on-exec.
        int foreign[2];
        // Plain pipe() does not set close-on-exec, so an ordinary fork and exec would pass both
        // ends on to the child.
        QCOMPARE(::pipe(foreign), 0);
        const QString lister = writeStandIn(folder.path(), "fds.sh", listDescriptors);
        const QMap<int, QString> descriptors = descriptorsIn(runCapturedChild(lister, {}, probeCaptureCapacity));
        ::close(foreign[0]);
        ::close(foreign[1]);

        // The keys come sorted from the map. An inherited descriptor would add a fifth entry,
        // since ls needs one of its own to read the folder.
        QCOMPARE(descriptors.keys(), (QList<int> {0, 1, 2, 3}));
        QCOMPARE(descriptors[0], QStringLiteral("/dev/null"));
        QVERIFY(descriptors[1].startsWith("pipe:["));
        QCOMPARE(descriptors[2], descriptors[1]);
        QVERIFY2(descriptors[3].endsWith("/fd"), qPrintable(descriptors[3])); // ls reading the folder
    }

    void noChildInheritsAnotherRunsPipe()
    {
        // A conversion keeps printing while other children start.
        const QString ticking = writeStandIn(folder.path(), "own-pipe.sh",
                                             "readlink /proc/$$/fd/1\nwhile :; do echo tick; sleep 0.02; done\n");
        std::stop_source over;
        QSemaphore started;
        QByteArray firstChunk;
        MonitoredRecord record;
        std::thread conversion([&] {
            const auto onChunk = [&](QByteArrayView chunk) {
                // Only the first chunk is stored, before the semaphore is released, so this thread
                // can read it after acquiring while later chunks leave it alone.
                if (firstChunk.isEmpty()) {
                    firstChunk = chunk.toByteArray();
                    started.release();
                }
            };
            runMonitoredChild(ticking, {}, recordingHandlers(record, onChunk), over.get_token());
        });
        const bool running = started.tryAcquire(1, 10000);
        const QString conversionPipe = QString::fromLocal8Bit(firstChunk.split('\n').first());

        const QString lister = writeStandIn(folder.path(), "fds.sh", listDescriptors);
        const QByteArray fromRunner = runCapturedChild(lister, {}, probeCaptureCapacity);
        QProcess process;
        // QProcess knows nothing of the runner's pipe and would hand it on unless the descriptor
        // itself is marked close-on-exec.
        process.start(lister);
        process.waitForFinished();
        const QByteArray fromQProcess = process.readAllStandardOutput();

        // Stopped and joined before the first check: a failing QVERIFY leaves the function, and
        // destroying a thread that was not joined ends the whole program.
        over.request_stop();
        conversion.join();

        QVERIFY(running);
        QVERIFY2(conversionPipe.startsWith("pipe:["), qPrintable(conversionPipe));
        // Shows that there is a listing at all; an empty one would pass the next check without
        // proving anything.
        QVERIFY(fromRunner.contains(" 1 -> pipe:["));
        QVERIFY2(!fromRunner.contains(conversionPipe.toLocal8Bit()), fromRunner.constData());
        QVERIFY(fromQProcess.contains(" 0 -> "));
        QVERIFY2(!fromQProcess.contains(conversionPipe.toLocal8Bit()), fromQProcess.constData());
    }

private:
    QTemporaryDir folder;
};

QTEST_GUILESS_MAIN(ChildRunnerTest)
#include "tst_child_runner.moc"
