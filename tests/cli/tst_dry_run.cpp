// The dry run prints exactly what a run starts: for each job of the table, every ffmpeg
// command a real conversion ran (recorded by a wrapper in ffmpeg's place) equals the
// dry run's lines, read back by a shell, in order.

#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Writes each call's arguments, one line a call, then runs the real ffmpeg, unless told to
// record only.
QByteArray recorderBody(const QString &realConverter)
{
    return "{ for a in \"$@\"; do printf '%s\\037' \"$a\"; done; printf '\\n'; } >> \"$RECORD_LOG\"\n"
           "[ -n \"$RECORD_ONLY\" ] && exit 0\n"
           "exec '" + realConverter.toLocal8Bit() + "' \"$@\"\n";
}

// The recorded calls that read a file: what the program asks ffmpeg of itself at its start
// (-encoders, -muxers) is no command of a conversion. The random part of a folder of pass
// statistics is the one thing that differs from run to run.
QStringList conversionCalls(const QString &log)
{
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression randomFolder(QStringLiteral("tavrinmc-passes-[A-Za-z0-9]{6}"));
    QStringList calls;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString call = QString::fromUtf8(line);
        if (call.split(QChar(0x1f)).contains(QStringLiteral("-i")))
            calls << QString(call).replace(randomFolder, QStringLiteral("tavrinmc-passes-*"));
    }
    return calls;
}

} // namespace

class DryRunTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(work.isValid());
        recorder = writeStandIn(work.path(), "recording-ffmpeg", recorderBody(realConverterPath()));
        video = makeTestClip(work.path(), "clip.mov", 4, "160x120");
        QVERIFY(!video.isEmpty());
        // Black bars above and below, for the search for borders.
        QVERIFY(runRealConverter({"-i", video, "-vf", "pad=160:160:0:20", "-c:a", "copy", "letterboxed.mov"},
                                 work.path()));
        tagged = makeTaggedClip(work.path(), "tagged.mkv", {"title=Thunder"});
        QVERIFY(!tagged.isEmpty());
    }

    void linesEqualWhatRuns_data()
    {
        QTest::addColumn<QStringList>("job");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("calls"); // how many ffmpeg commands the conversion takes
        QTest::newRow("plain") << QStringList {"-f", "MP4"} << "clip.mov" << 1;
        QTest::newRow("trim") << QStringList {"-f", "MKV", "--start", "1", "--end", "0:03"} << "clip.mov" << 1;
        QTest::newRow("crop margins") << QStringList {"-f", "MP4", "--crop", "20:20:0:0"} << "letterboxed.mov" << 1;
        QTest::newRow("crop auto") << QStringList {"-f", "MP4", "--crop", "auto"} << "letterboxed.mov" << 6;
        QTest::newRow("loudness") << QStringList {"-f", "MP3", "--loudness", "-16"} << "clip.mov" << 2;
        QTest::newRow("target size") << QStringList {"-f", "MP4 H.264", "--target-size", "200kB"} << "clip.mov" << 2;
        QTest::newRow("name pattern") << QStringList {"-f", "MKV", "--name", "{title}"} << "tagged.mkv" << 1;
    }

    void linesEqualWhatRuns()
    {
        QFETCH(QStringList, job);
        QFETCH(QString, source);
        QFETCH(int, calls);
        QTemporaryDir run;
        QVERIFY(run.isValid());
        const QString printed = runTool(QStringList {"--dry-run"} + job, source, run.filePath("dry"), run.filePath("dry-tool.log"));
        QVERIFY2(!printed.isEmpty(), "the dry run printed nothing");
        // It wrote nothing of the output.
        QVERIFY(QDir(run.filePath("dry")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

        // The printed lines, read back by a shell with the wrapper recording only.
        const QString replayLog = run.filePath("dry.log");
        for (const QString &line : printed.split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(u'#'))
                continue;
            QProcess shell;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("RECORD_LOG", replayLog);
            environment.insert("RECORD_ONLY", "1");
            shell.setProcessEnvironment(environment);
            shell.start("sh", {"-c", line});
            QVERIFY(shell.waitForFinished(60000));
            QCOMPARE(shell.exitCode(), 0);
        }

        const QString runLog = run.filePath("run.log");
        runTool(job, source, run.filePath("out"), runLog);
        const QStringList ran = conversionCalls(runLog);
        QCOMPARE(ran.size(), calls);
        QCOMPARE(conversionCalls(replayLog), ran);
        // Each ran with the input held to its demuxer and to plain files.
        for (const QString &call : ran)
            QVERIFY2(call.contains(QStringLiteral("-protocol_whitelist\x1f" "file\x1f-format_whitelist\x1f")),
                     qPrintable(call));
    }

private:
    // Runs the terminal program on the source with the wrapper as its ffmpeg; returns what
    // it printed.
    QString runTool(const QStringList &arguments, const QString &source, const QString &outputFolder,
                    const QString &log)
    {
        QDir().mkpath(outputFolder);
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", work.filePath("config"));
        environment.insert("XDG_CACHE_HOME", work.filePath("cache"));
        environment.insert("TAVRINMC_FFMPEG", recorder);
        environment.insert("RECORD_LOG", log);
        tool.setProcessEnvironment(environment);
        tool.setWorkingDirectory(work.path());
        tool.start(CLI_TOOL, QStringList {"--no-config", "-o", outputFolder} + arguments + QStringList {"--", source});
        if (!tool.waitForFinished(180000) || tool.exitCode() != 0) {
            qWarning() << tool.readAllStandardError();
            return {};
        }
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

    QTemporaryDir work;
    QString recorder;
    QString video;
    QString tagged;
};

QTEST_GUILESS_MAIN(DryRunTest)
#include "tst_dry_run.moc"
