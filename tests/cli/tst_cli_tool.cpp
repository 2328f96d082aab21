// tavrinmc-cli as a user runs it: the built program, the real ffmpeg, clips made for
// each test in a temporary folder, and a configuration folder of the test's own.

#include "TestSupport.h"
#include "settings/ConfigurationFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>

namespace {

struct Run
{
    int exitCode = -1;
    QString output;
    QString errors;
};

// The program with the test's own configuration folder and no terminal.
class Tool
{
public:
    explicit Tool(const QString &configHome)
    {
        environment.insert("XDG_CONFIG_HOME", configHome);
        environment.remove("TAVRINMC_FFMPEG");
    }

    void start(QProcess &process, const QStringList &arguments, const QString &folder) const
    {
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder);
        process.start(CLI_TOOL, arguments);
    }

    Run run(const QStringList &arguments, const QString &folder) const
    {
        QProcess process;
        start(process, arguments, folder);
        if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit)
            return {};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

private:
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

QList<QJsonObject> jsonEvents(const QString &output)
{
    QList<QJsonObject> events;
    for (const QString &line : output.split(u'\n', Qt::SkipEmptyParts))
        events.append(QJsonDocument::fromJson(line.toUtf8()).object());
    return events;
}

QList<QJsonObject> eventsOf(const QList<QJsonObject> &events, const QString &kind)
{
    QList<QJsonObject> found;
    for (const QJsonObject &event : events) {
        if (event["event"].toString() == kind)
            found.append(event);
    }
    return found;
}

// The processes whose command line mentions the text: the children a program left.
QStringList processesMentioning(const QString &text)
{
    QStringList found;
    for (const QString &pid : QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs)) {
        QFile commandLine("/proc/" + pid + "/cmdline");
        if (commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().contains(text.toUtf8()))
            found.append(pid);
    }
    return found;
}

QStringList fileNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class CliToolTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir work;
    QString sources;
    QString clip;

private slots:
    void initTestCase();
    void convertsEachFileAndNamesTheFailure();
    void jsonEventsReadBack();
    void exitStatuses_data();
    void exitStatuses();
    void storedSettingsApplyAndStay();
    void neverWritesOverTheSource();
    void interruptStopsEveryChild_data();
    void interruptStopsEveryChild();
    void infoTellsWhatEachFileHolds();
    void infoAsJson();
};

void CliToolTest::initTestCase()
{
    QVERIFY(work.isValid());
    sources = work.filePath("sources");
    QVERIFY(QDir().mkpath(sources));
    clip = makeTestClip(sources, "clip.mov", 1);
    QVERIFY(!clip.isEmpty());
    // Names a shell, ffmpeg or an option reader would take for something else.
    for (const char *name : {"a b.mov", "-x.mov", "concat:y.mov", "http:z.mov", "Grüße 'q'.mov"})
        QVERIFY(QFile::copy(clip, sources + "/" + QString::fromUtf8(name)));
    QFile broken(sources + "/broken.mov");
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(4096, 'x'));
}

void CliToolTest::convertsEachFileAndNamesTheFailure()
{
    QTemporaryDir config, out;
    const QMap<QString, QByteArray> before = folderSnapshot(sources);
    const Run run = Tool(config.path()).run({"--no-config", "-f", "avi", "-j", "2", "-o", out.path(), "--",
                                             "a b.mov", "-x.mov", "concat:y.mov", "http:z.mov", "Grüße 'q'.mov",
                                             "broken.mov"},
                                            sources);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(fileNames(out.path()),
             QStringList({"-x.avi", "Grüße 'q'.avi", "a b.avi", "concat:y.avi", "http:z.avi"}));
    QCOMPARE(run.output.count("converted: "), 5);
    QVERIFY(run.output.contains("5 files converted, 1 failed (first: broken.mov)."));
    QCOMPARE(run.errors, QString("failed: broken.mov: Unsupported media format.\n"));
    QCOMPARE(folderSnapshot(sources), before);
}

void CliToolTest::jsonEventsReadBack()
{
    QTemporaryDir config, out;
    const Run run = Tool(config.path()).run({"--json", "--no-config", "-f", "mkv", "-o", out.path(), "--",
                                             "clip.mov", "broken.mov", "a b.mov"},
                                            sources);
    QCOMPARE(run.exitCode, 1);
    const QList<QJsonObject> events = jsonEvents(run.output);
    QVERIFY(!events.isEmpty());
    for (const QJsonObject &event : events)
        QVERIFY2(!event.isEmpty(), qPrintable(run.output));

    const QList<QJsonObject> started = eventsOf(events, "started");
    QCOMPARE(started.size(), 2);
    for (const QJsonObject &event : started)
        QVERIFY(event["output"].toString().startsWith(out.path() + "/"));

    QMap<QString, QJsonObject> finished;
    for (const QJsonObject &event : eventsOf(events, "finished"))
        finished.insert(event["file"].toString(), event);
    QCOMPARE(finished.keys(), QStringList({"a b.mov", "broken.mov", "clip.mov"}));
    QCOMPARE(finished["clip.mov"]["outcome"].toString(), "converted");
    QCOMPARE(finished["clip.mov"]["index"].toInt(), 0);
    QCOMPARE(finished["clip.mov"]["output"].toString(), out.filePath("clip.mkv"));
    QCOMPARE(finished["clip.mov"]["outputBytes"].toDouble(), double(QFileInfo(out.filePath("clip.mkv")).size()));
    QCOMPARE(finished["a b.mov"]["input"].toString(), sources + "/a b.mov");
    QCOMPARE(finished["broken.mov"]["outcome"].toString(), "failed");
    QCOMPARE(finished["broken.mov"]["error"].toString(), "Unsupported media format.");

    for (const QJsonObject &event : eventsOf(events, "progress")) {
        QVERIFY(event["percent"].isDouble());
        QVERIFY(event["speed"].isDouble() || event["speed"].isNull());
    }
    const QJsonObject summary = events.last();
    QCOMPARE(summary["event"].toString(), "summary");
    QCOMPARE(summary["converted"].toInt(), 2);
    QCOMPARE(summary["failed"].toInt(), 1);
    QCOMPARE(summary["interrupted"].toBool(), false);
    QCOMPARE(summary["exitStatus"].toInt(), 1);
}

void CliToolTest::exitStatuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errors");

    QTest::newRow("all converted") << QStringList {"--no-config", "-f", "wav", "clip.mov"} << 0 << "";
    QTest::newRow("no files") << QStringList {"--no-config", "-f", "avi"} << 2 << "tavrinmc-cli: no files given\n";
    QTest::newRow("unknown option")
        << QStringList {"--frobnicate", "clip.mov"} << 2 << "tavrinmc-cli: unknown option '--frobnicate'\n";
    QTest::newRow("bad value")
        << QStringList {"--no-config", "-j", "99", "clip.mov"} << 2 << "invalid value '99' for --jobs";
    QTest::newRow("missing output folder")
        << QStringList {"--no-config", "-o", "nowhere", "clip.mov"} << 2 << "the output folder 'nowhere' is not a folder";
    QTest::newRow("missing file") << QStringList {"--no-config", "-f", "wav", "gone.mov"} << 1
                                  << "failed: gone.mov: ";
}

void CliToolTest::exitStatuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, errors);
    QTemporaryDir config, out;
    // Into a folder of the test's own, not beside the sources.
    if (!arguments.contains("-o"))
        arguments.prepend(out.path()), arguments.prepend("-o");
    const Run run = Tool(config.path()).run(arguments, sources);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(errors.isEmpty() ? run.errors.isEmpty() : run.errors.contains(errors), qPrintable(run.errors));
}

void CliToolTest::storedSettingsApplyAndStay()
{
    QTemporaryDir config, out;
    const QString configPath = config.filePath("TavrinMC/tmc.cfg");
    QVERIFY(QDir().mkpath(config.filePath("TavrinMC")));
    QVERIFY(saveConfiguration(aviChoices(out.path(), "320", "240"), configPath));
    const QByteArray stored = fileBytes(configPath);
    const Tool tool(config.path());

    const Run storedRun = tool.run({"--dry-run", "clip.mov"}, sources);
    QCOMPARE(storedRun.exitCode, 0);
    QCOMPARE(storedRun.output, realConverterPath() + " -i " + clip
                                   + " -y -f avi -vcodec mpeg4 -vtag XVID -s 320x240 -r 25 -b 800000 -acodec "
                                     "libmp3lame -ab 128000 -ac 2 -ar 44100 "
                                   + out.filePath("clip.avi") + "\n");
    const Run ignoring = tool.run({"--dry-run", "--no-config", "-o", out.path(), "clip.mov"}, sources);
    QVERIFY2(ignoring.output.contains(" -f 3gp "), qPrintable(ignoring.output));

    QCOMPARE(tool.run({"-f", "wav", "clip.mov"}, sources).exitCode, 0);
    QVERIFY(QFile::exists(out.filePath("clip.wav")));
    QCOMPARE(fileBytes(configPath), stored);
}

void CliToolTest::neverWritesOverTheSource()
{
    QTemporaryDir config, folder;
    const QString source = folder.filePath("clip.mkv");
    QVERIFY(QFile::copy(clip, source));
    const QByteArray before = fileBytes(source);
    const Run run = Tool(config.path()).run({"--no-config", "-f", "MKV, no re-encoding", "-o", ".", "clip.mkv"},
                                            folder.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(fileBytes(source), before);
    QCOMPARE(fileNames(folder.path()), QStringList({"clip (2).mkv", "clip.mkv"}));
}

void CliToolTest::interruptStopsEveryChild_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("Ctrl+C") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
}

void CliToolTest::interruptStopsEveryChild()
{
    QFETCH(int, signalNumber);
    QTemporaryDir config, out;
    // Long enough that its conversion is still going when the signal comes.
    static const QString longClip = makeTestClip(sources, "long.mov", 60, "640x480");
    QVERIFY(!longClip.isEmpty());
    const QMap<QString, QByteArray> before = folderSnapshot(sources);

    QProcess process;
    Tool(config.path()).start(process, {"--json", "--no-config", "-f", "mkv", "--video-codec", "H.265/HEVC", "-j", "2",
                                        "-o", out.path(), "clip.mov", "long.mov"},
                              sources);
    QVERIFY(process.waitForStarted());
    // Interrupted once the long clip's ffmpeg reports progress, the short one done.
    QString output;
    const auto longClipUnderWay = [&] {
        output += QString::fromUtf8(process.readAllStandardOutput());
        const QList<QJsonObject> events = jsonEvents(output.left(output.lastIndexOf(u'\n') + 1));
        const auto seen = [&events](const char *kind, int index) {
            return std::any_of(events.begin(), events.end(), [kind, index](const QJsonObject &event) {
                return event["event"].toString() == QLatin1String(kind) && event["index"].toInt() == index;
            });
        };
        return seen("finished", 0) && seen("progress", 1);
    };
    QTRY_VERIFY_WITH_TIMEOUT(longClipUnderWay(), 60000);
    QCOMPARE(fileNames(out.path()), QStringList({"clip.mkv", "long.mkv"}));
    QVERIFY(!processesMentioning(out.filePath("long.mkv")).isEmpty());
    ::kill(pid_t(process.processId()), signalNumber);
    QVERIFY(process.waitForFinished(20000));
    output += QString::fromUtf8(process.readAllStandardOutput());

    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 130);
    QCOMPARE(processesMentioning(out.path()), QStringList());
    QCOMPARE(fileNames(out.path()), QStringList({"clip.mkv"}));
    QCOMPARE(folderSnapshot(sources), before);
    const QJsonObject summary = jsonEvents(output).last();
    QCOMPARE(summary["interrupted"].toBool(), true);
    QCOMPARE(summary["converted"].toInt(), 1);
    QCOMPARE(summary["notConverted"].toInt(), 1);
}

// One block per file: libavformat's description, as `ffmpeg -i` prints it, or why the
// file could not be examined; no conversion.
void CliToolTest::infoTellsWhatEachFileHolds()
{
    QTemporaryDir config;
    const QMap<QString, QByteArray> before = folderSnapshot(sources);
    const Run run = Tool(config.path()).run({"--info", "--", "-x.mov", "broken.mov", "concat:y.mov"}, sources);
    QCOMPARE(run.exitCode, 1);
    const QStringList blocks = run.output.split("\n\n", Qt::SkipEmptyParts);
    QCOMPARE(blocks.size(), 3);
    QVERIFY2(blocks[0].startsWith("Input #0, mov,mp4,m4a,3gp,3g2,mj2, from '" + sources + "/-x.mov':"),
             qPrintable(blocks[0]));
    QVERIFY2(blocks[0].contains("\n  Duration: 00:00:01.") && blocks[0].contains("\n  Stream #0:0"),
             qPrintable(blocks[0]));
    QCOMPARE(blocks[1], QStringLiteral("broken.mov: Invalid data found when processing input"));
    QVERIFY2(blocks[2].contains("from '" + sources + "/concat:y.mov'"), qPrintable(blocks[2]));
    QCOMPARE(folderSnapshot(sources), before);

    QCOMPARE(Tool(config.path()).run({"--info", "clip.mov"}, sources).exitCode, 0);
}

// One JSON object per line and file, in the order given.
void CliToolTest::infoAsJson()
{
    QTemporaryDir config;
    const Run run = Tool(config.path()).run({"--info", "--json", "clip.mov", "missing.mov", "a b.mov"}, sources);
    QCOMPARE(run.exitCode, 1);
    const QList<QJsonObject> files = jsonEvents(run.output);
    QCOMPARE(files.size(), 3);
    QCOMPARE(files[0]["path"].toString(), QStringLiteral("clip.mov"));
    QCOMPARE(files[2]["path"].toString(), QStringLiteral("a b.mov"));
    QVERIFY(files[0]["duration"].isDouble());
    QVERIFY(qAbs(files[0]["duration"].toDouble() - 1.0) < 0.1);
    QStringList kinds;
    for (const QJsonValue stream : files[0]["streams"].toArray()) {
        kinds << stream["kind"].toString();
        QVERIFY(!stream["codec"].toString().isEmpty());
    }
    QCOMPARE(kinds, QStringList({"video", "audio"}));
    QVERIFY(!files[0].contains("error"));
    QVERIFY(files[1]["duration"].isNull());
    QCOMPARE(files[1]["streams"].toArray().size(), 0);
    QCOMPARE(files[1]["error"].toString(), QStringLiteral("No such file or directory"));
}

QTEST_GUILESS_MAIN(CliToolTest)
#include "tst_cli_tool.moc"
