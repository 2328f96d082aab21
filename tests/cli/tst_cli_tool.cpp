// tavrinmc-cli as a user runs it: the built program, the real ffmpeg, clips made for
// each test in a temporary folder, and a configuration folder of the test's own.

#include "TestSupport.h"
#include "settings/ConfigurationFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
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
        // The hardware trials' verdicts are kept there.
        environment.insert("XDG_CACHE_HOME", configHome);
        environment.remove("TAVRINMC_FFMPEG");
    }

    void set(const QString &name, const QString &value) { environment.insert(name, value); }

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
    void listCodecsTellsWhyHardwareIsUnavailable_data();
    void listCodecsTellsWhyHardwareIsUnavailable();
    void aFailingHardwareEncodeConvertsAgainInSoftware();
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

void CliToolTest::listCodecsTellsWhyHardwareIsUnavailable_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("reason");

    const QString noNode = "unavailable: No render device (/dev/dri/renderD*) on this machine";
    const QString noCuda = "unavailable: Cannot load libcuda.so.1";
    const QString noMfx = "unavailable: Error initializing an internal MFX session: unsupported (-3)";
    QTest::newRow("MKV H.264 VAAPI") << "mkv" << "H.264 (VAAPI)" << noNode;
    QTest::newRow("MKV H.264 Quick Sync") << "mkv" << "H.264 (Quick Sync)" << noMfx;
    QTest::newRow("MKV H.264 NVENC") << "mkv" << "H.264 (NVENC)" << noCuda;
    QTest::newRow("MKV VP9 VAAPI") << "mkv" << "VP9 (VAAPI)" << noNode;
    QTest::newRow("MKV VP9 Quick Sync") << "mkv" << "VP9 (Quick Sync)" << noMfx;
    QTest::newRow("MKV AV1 NVENC, not in ffmpeg 5.1")
        << "mkv" << "AV1 (NVENC)" << "The installed ffmpeg has no \"av1_nvenc\" encoder.";
    QTest::newRow("MP4 HEVC NVENC") << "mp4 -movflags +faststart" << "HEVC (NVENC)" << noCuda;
    QTest::newRow("MP4 HEVC VAAPI") << "mp4 -movflags +faststart" << "HEVC (VAAPI)" << noNode;
    QTest::newRow("MP4 H.264 Quick Sync") << "mp4" << "H.264 (Quick Sync)" << noMfx;
    QTest::newRow("WebM VP9 VAAPI") << "webm" << "VP9 (VAAPI)" << noNode;
}

// On this machine, which has no video device, each hardware entry is listed with what
// ffmpeg said when it was tried.
void CliToolTest::listCodecsTellsWhyHardwareIsUnavailable()
{
    QFETCH(QString, format);
    QFETCH(QString, entry);
    QFETCH(QString, reason);
    if (QDir("/dev/dri").exists() || QFile::exists("/dev/nvidiactl"))
        QSKIP("this machine has a video device");
    QTemporaryDir config;
    const Run run = Tool(config.path()).run({"--list-codecs", format}, sources);
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.output.split(u'\n').filter("    " + entry + "  ");
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(reason), qPrintable(lines.first()));
}

// A stand-in ffmpeg whose trials pass and whose hardware encodes fail at once, the real
// ffmpeg otherwise: the row is converted again with the software encoder, and says so.
void CliToolTest::aFailingHardwareEncodeConvertsAgainInSoftware()
{
    QTemporaryDir config, out, bin;
    writeStandIn(bin.path(), "ffmpeg",
                 QStringLiteral("case \"$*\" in\n"
                                "  *lavfi*) echo frame=1; echo progress=end; exit 0;;\n"
                                "  *_nvenc*) echo '[h264_nvenc @ 0x1] OpenEncodeSessionEx failed: no encode device'; exit 1;;\n"
                                "esac\n"
                                "exec '%1' \"$@\"\n")
                     .arg(realConverterPath())
                     .toUtf8());
    Tool tool(config.path());
    tool.set("PATH", bin.path() + u':' + qEnvironmentVariable("PATH"));
    const Run run = tool.run({"--no-config", "-f", "mkv", "--video-codec", "H.264 (NVENC)", "-o", out.path(), "clip.mov"},
                             sources);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.output.contains("The hardware encoder H.264 (NVENC) failed before converting anything; the file was "
                                 "converted again with the software encoder \"libx264\"."),
             qPrintable(run.output));
    QCOMPARE(run.output.count("converted again"), 1);
    const ConversionRow converted = probedRow("clip.mkv", out.filePath("clip.mkv"));
    QVERIFY2(converted.mediaInfo.contains("h264"), qPrintable(converted.mediaInfo));
}

QTEST_GUILESS_MAIN(CliToolTest)
#include "tst_cli_tool.moc"
