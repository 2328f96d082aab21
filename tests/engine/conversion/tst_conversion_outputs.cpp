// What runs leave on disk, with the real ffmpeg: every output a file of its own that
// never replaces one that was there, every output shown "Completed" whole, and nothing
// half written left behind by a conversion that failed or was stopped.

#include "engine/batch/JobScheduler.h"
#include "list/ConversionList.h"
#include "list/FileProbe.h"
#include "list/MediaProbe.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/stat.h>

namespace {

constexpr int runTimeout = 120000;

// Converts the rows of the list into the folder at the limit and waits for the run's end.
struct Run
{
    Run(const QString &outputFolder, int limit)
    {
        configuration = aviChoices(outputFolder, "64", "48");
        configuration.processLimit = limit;
    }

    bool start()
    {
        scheduler.startRun();
        return scheduler.isRunActive();
    }

    bool waitForEnd()
    {
        return QTest::qWaitFor([this] { return !scheduler.isRunActive(); }, runTimeout);
    }

    QStringList states() const
    {
        QStringList shown;
        for (int row = 0; row < files.rowCount(); ++row)
            shown << files.index(row, statusColumn).data().toString();
        return shown;
    }

    Configuration configuration;
    ConverterCapabilities converter;
    ConversionList files;
    JobScheduler scheduler {files, configuration, converter};
};

bool isWholeClip(const QString &path)
{
    return probeMedia(path).durationText == QStringLiteral("00:00:01");
}

} // namespace

class ConversionOutputsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir media;
    QString clip;
    QString longClip;

private slots:
    void initTestCase()
    {
        QVERIFY(media.isValid());
        clip = makeTestClip(media.path(), "clip.avi", 1);
        longClip = makeTestClip(media.path(), "long.avi", 60, "320x240");
        QVERIFY(!clip.isEmpty() && !longClip.isEmpty());
    }

    void namesCollideNever_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("inputs");   // below the source folder; "out/" names the output folder
        QTest::addColumn<QStringList>("existing"); // files in the output folder before the run
        QTest::addColumn<QStringList>("outputs");  // the rows' outputs, in the output folder

        const QStringList threeFolders {"a/g.mp4", "b/g.mp4", "c/g.mp4"};
        const QStringList gOutputs {"g.avi", "g (2).avi", "g (3).avi"};
        QTest::newRow("same name from three folders, one at a time") << 1 << threeFolders << QStringList {}
                                                                      << gOutputs;
        QTest::newRow("same name from three folders, all at once") << 3 << threeFolders << QStringList {}
                                                                    << gOutputs;
        QTest::newRow("same name, other extensions") << 2 << QStringList {"k.mp4", "k.mov"} << QStringList {}
                                                     << QStringList {"k.avi", "k (2).avi"};
        QTest::newRow("outputs that exist already")
            << 2 << QStringList {"h.mp4", "c.mp4"} << QStringList {"h.avi", "c.avi", "c (2).avi"}
            << QStringList {"h (2).avi", "c (3).avi"};
        QTest::newRow("an input in the output folder") << 1 << QStringList {"out/i.avi"} << QStringList {}
                                                       << QStringList {"i (2).avi"};
        QTest::newRow("a hidden file") << 1 << QStringList {".hidden"} << QStringList {}
                                       << QStringList {".hidden.avi"};
    }

    void namesCollideNever()
    {
        QFETCH(int, limit);
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, existing);
        QFETCH(QStringList, outputs);

        QTemporaryDir sources;
        QTemporaryDir output;
        QStringList paths;
        for (const QString &input : inputs) {
            const QString path = input.startsWith("out/") ? output.filePath(input.sliced(4)) : sources.filePath(input);
            QDir().mkpath(QFileInfo(path).path());
            QVERIFY(QFile::copy(clip, path));
            paths << path;
        }
        for (const QString &name : existing) {
            QFile file(output.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("the user's own " + name.toUtf8()) > 0);
        }
        const QMap<QString, QByteArray> sourcesBefore = folderSnapshot(sources.path());
        const QMap<QString, QByteArray> outputBefore = folderSnapshot(output.path());

        Run run(output.path(), limit);
        appendProbed(run.files, paths);
        QVERIFY(run.start());
        QVERIFY(run.waitForEnd());

        QCOMPARE(folderSnapshot(sources.path()), sourcesBefore);
        QMap<QString, QByteArray> outputAfter = folderSnapshot(output.path());
        for (int row = 0; row < outputs.size(); ++row) {
            const ConversionRow &converted = run.files.rows().at(row);
            QCOMPARE(converted.rowState, RowState::Completed);
            QCOMPARE(converted.outputPath, output.filePath(outputs[row]));
            QVERIFY2(isWholeClip(converted.outputPath), qPrintable(converted.outputPath));
            QVERIFY(outputAfter.remove(outputs[row]) == 1);
        }
        // Nothing else was written, and what was there is as it was.
        QCOMPARE(outputAfter, outputBefore);
    }

    // A mirrored subfolder that is a link inside the output folder (to a folder elsewhere,
    // or to a FIFO) takes no output: the row says which link and why, and nothing is
    // written through it.
    void outputsStayInsideTheOutputFolder_data()
    {
        QTest::addColumn<QString>("linkTarget");
        QTest::newRow("a folder elsewhere") << "folder";
        QTest::newRow("a FIFO") << "fifo";
    }

    void outputsStayInsideTheOutputFolder()
    {
        QFETCH(QString, linkTarget);
        QTemporaryDir output;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath("target");
        if (linkTarget == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        else
            QVERIFY(QDir().mkdir(target));
        QVERIFY(QDir().mkpath(output.filePath("day")));
        QVERIFY(QFile::link(target, output.filePath("day/sub")));
        const QMap<QString, QByteArray> elsewhereBefore = folderSnapshot(elsewhere.path());

        Run run(output.path(), 1);
        ConversionRow row = probedRow("day/sub/clip.avi", clip);
        row.outputSubfolder = "day/sub";
        run.files.appendRow(row);
        run.start(); // the refusal may end the run at once
        QVERIFY(run.waitForEnd());

        const ConversionRow &refused = run.files.rows().at(0);
        QCOMPARE(refused.rowState, RowState::Failed);
        QCOMPARE(refused.errorText, "\"" + output.filePath("day/sub") + "\" is a link: outputs stay inside the output "
                                    "folder, and a link could lead out of it.");
        QCOMPARE(folderSnapshot(elsewhere.path()), elsewhereBefore);
    }

    // A conversion that does not end well is "Error" with a text that says why, and its
    // half-written output is gone.
    void aFailedConversionLeavesNoOutput_data()
    {
        QTest::addColumn<QByteArray>("standIn"); // empty: the real ffmpeg, killed mid-run
        QTest::addColumn<QString>("said");

        QTest::newRow("killed mid-run") << QByteArray() << "ffmpeg was stopped by signal 9 (Killed)";
        QTest::newRow("exit 1 after progress")
            << QByteArray("printf 'size=  512kB time=00:00:00.50 \\r'\necho partial > \"$(eval echo \\${$#})\"\n"
                          "echo 'Error writing trailer'\nexit 1\n")
            << "ffmpeg ended with exit status 1 before it finished.\nError writing trailer";
        QTest::newRow("a silent exit 0") << QByteArray("exit 0\n") << "ffmpeg ended without converting anything.";
    }

    void aFailedConversionLeavesNoOutput()
    {
        QFETCH(QByteArray, standIn);
        QFETCH(QString, said);

        QTemporaryDir output;
        Run run(output.path(), 1);
        run.files.appendRow(probedRow("long.avi", longClip));
        std::unique_ptr<EnvironmentOverride> program;
        if (!standIn.isEmpty())
            program = std::make_unique<EnvironmentOverride>("TAVRINMC_FFMPEG",
                                                            writeStandIn(output.path(), "ffmpeg.sh", standIn));
        QVERIFY(run.start());
        if (standIn.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(!run.files.index(0, newSizeColumn).data().toString().isEmpty(), runTimeout);
            const QStringList children = childProcessIds();
            QCOMPARE(children.size(), 1);
            QCOMPARE(::kill(children.first().toInt(), SIGKILL), 0);
        }
        QVERIFY(run.waitForEnd());

        const ConversionRow &failed = run.files.rows().at(0);
        QCOMPARE(run.states(), QStringList({"Error"}));
        QVERIFY2(failed.errorText.startsWith(said), qPrintable(failed.errorText));
        QVERIFY(!QFileInfo::exists(failed.outputPath));
        if (!standIn.isEmpty())
            QFile::remove(output.filePath("ffmpeg.sh"));
        QCOMPARE(QDir(output.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // Stopping a run removes the outputs of the conversions it stopped, and only those.
    void stoppingKeepsFinishedOutputsAndRemovesTheRest()
    {
        QTemporaryDir output;
        Run run(output.path(), 1);
        run.files.appendRow(probedRow("clip.avi", clip));
        run.files.appendRow(probedRow("long.avi", longClip));
        QVERIFY(run.start());
        QTRY_VERIFY_WITH_TIMEOUT(!run.files.index(1, newSizeColumn).data().toString().isEmpty(), runTimeout);

        run.scheduler.stopRun();
        QTRY_COMPARE(run.scheduler.runningCount(), 0);

        QCOMPARE(run.states(), QStringList({"Completed", "Ready"}));
        QVERIFY(isWholeClip(output.filePath("clip.avi")));
        QCOMPARE(QDir(output.path()).entryList(QDir::Files), QStringList({"clip.avi"}));
        QCOMPARE(childProcessIds(), QStringList());
    }
};

QTEST_GUILESS_MAIN(ConversionOutputsTest)
#include "tst_conversion_outputs.moc"
