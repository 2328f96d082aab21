// The real program on a real X display (the test runs under xvfb-run): it shows its
// window, takes files handed over by a file manager, converts them on Enter, closes on
// the window manager's close request and leaves its configuration.

#include "XDisplay.h"

#include "list/MediaProbe.h"
#include "list/SavedQueue.h"
#include "settings/ConfigurationFile.h"
#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray windowTitle = "Tavrin Media Converter v1.1";

// The program in a home of its own: a fresh configuration folder, and a stand-in for the
// desktop's opener, so that a page opened after exit stays on paper.
class ProgramUnderTest
{
public:
    ProgramUnderTest()
    {
        QDir(home.path()).mkpath("config/TavrinMC");
        QDir(home.path()).mkpath("bin");
        writeStandIn(home.filePath("bin"), "xdg-open", "echo \"$@\" >> \"$(dirname \"$0\")/opened\"\n");
    }

    QString path(const QString &relative) const { return home.filePath(relative); }

    void storeConfiguration(const Configuration &configuration)
    {
        QFile file(home.filePath("config/TavrinMC/tmc.cfg"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(encodeConfiguration(configuration));
    }

    QByteArray storedConfiguration() const
    {
        return fileBytes(home.filePath("config/TavrinMC/tmc.cfg"));
    }

    // Starts it and waits for its window.
    std::optional<xcb_window_t> start(XDisplay &display, const QStringList &arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("XDG_STATE_HOME", home.filePath("state"));
        // The hardware trials' verdicts are kept there.
        environment.insert("XDG_CACHE_HOME", home.filePath("cache"));
        environment.insert("PATH", home.filePath("bin") + ':' + environment.value("PATH"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(TAVRINMC_PROGRAM, arguments);
        if (!process.waitForStarted())
            return std::nullopt;
        for (QDeadlineTimer deadline(30000); !deadline.hasExpired(); QTest::qWait(50)) {
            if (const std::optional<xcb_window_t> window = display.findMappedWindow(windowTitle))
                return window;
        }
        return std::nullopt;
    }

    bool endsWithCodeZero()
    {
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    }

    QTemporaryDir home;
    QProcess process;
};

// The processes whose command line names the path.
// The part file that a conversion into the output writes while it runs; empty when none.
QString partFileOf(const QString &outputPath)
{
    const QFileInfo output(outputPath);
    const QStringList parts = output.dir().entryList({"." + output.fileName() + ".tavrinmc-??????.part"},
                                                     QDir::Files | QDir::Hidden);
    return parts.isEmpty() ? QString() : output.dir().filePath(parts.first());
}

// The processes whose command line names the file in the folder, however the path is spelt.
QStringList processesNaming(const QString &folder, const QString &fileName)
{
    QStringList found;
    for (const QString &pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile commandLine("/proc/" + pid + "/cmdline");
        if (!commandLine.open(QIODevice::ReadOnly))
            continue;
        const QByteArray named = commandLine.readAll();
        if (named.contains(folder.toUtf8()) && named.contains(fileName.toUtf8()))
            found << pid;
    }
    return found;
}

} // namespace

class EndToEndTest : public QObject
{
    Q_OBJECT

private:
    XDisplay display;

private slots:
    void initTestCase()
    {
        QVERIFY2(display.isOpen(), "no X display; run the test under xvfb-run");
    }

    void closesOnRequestAndLeavesItsConfiguration()
    {
        ProgramUnderTest program;
        const std::optional<xcb_window_t> window = program.start(display, {});
        QVERIFY(window.has_value());
        QCOMPARE(program.process.state(), QProcess::Running);
        // The window shows before ffmpeg has said what it can do; the lists settle then.
        QTest::qWait(2000);

        // It opens at its layout's size, below which it cannot be made, and can grow.
        const QSize size = display.size(*window);
        QVERIFY(size.width() > 300 && size.height() > 300);
        const XDisplay::SizeLimits limits = display.sizeLimits(*window);
        QCOMPARE(limits.smallest, std::optional(size));
        QCOMPARE(limits.largest, std::nullopt);

        display.requestClose(*window);
        QVERIFY(program.endsWithCodeZero());

        const QByteArray bytes = program.storedConfiguration();
        QCOMPARE(bytes.size(), configurationFileSize);
        // The first start's 3GP with AMR NB audio, which Debian's ffmpeg has no encoder
        // for, has become 3GP with AAC and AAC's own values.
        Configuration firstStart;
        firstStart.audioCodecIndex = 3;
        firstStart.channelsIndex = 3;
        firstStart.sampleRate = "22050";
        firstStart.audioBitrate = "56";
        QCOMPARE(decodeConfiguration(bytes), firstStart);
    }

    void convertsHandedOverFilesOnEnter()
    {
        ProgramUnderTest program;
        QVERIFY(QDir(program.path(".")).mkpath("clips with blanks"));
        QVERIFY(QDir(program.path(".")).mkpath("converted"));
        const QString folder = program.path("clips with blanks") + '/';
        QVERIFY(!makeTestClip(folder, "holiday clip.mov", 1).isEmpty());
        Configuration stored = aviChoices(program.path("converted"), "64", "48");
        stored.formatIndex = 1; // 3GP, until the hand-off names another format
        stored.noExitPage = 1;
        program.storeConfiguration(stored);

        const std::optional<xcb_window_t> window =
            program.start(display, {"avi", folder, "holiday clip.mov"});
        QVERIFY(window.has_value());
        QVERIFY(display.pressReturn(*window));

        const QString output = program.path("converted/holiday clip.avi");
        QTRY_VERIFY_WITH_TIMEOUT(!probeMedia(output).durationText.isEmpty(), 60000);
        // Let the run end before closing, as a user who watches it would.
        QTest::qWait(2500);
        display.requestClose(*window);
        QVERIFY(program.endsWithCodeZero());

        const Configuration saved = decodeConfiguration(program.storedConfiguration());
        QCOMPARE(saved.formatIndex, 8);
        QCOMPARE(saved.outputFolder, program.path("converted"));
        QVERIFY(!QFile::exists(program.path("bin/opened")));
    }

    // Closing, Escape and the system's request to end, during a run: the program ends
    // with no ffmpeg of its own left running, the half-written output gone and the
    // finished one kept.
    void endsCleanlyDuringARun_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close") << "close";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("SIGTERM") << "SIGTERM";
    }

    void endsCleanlyDuringARun()
    {
        QFETCH(QString, how);
        ProgramUnderTest program;
        QVERIFY(QDir(program.path(".")).mkpath("converted"));
        QVERIFY(!makeTestClip(program.path("."), "short.mov", 1).isEmpty());
        QVERIFY(!makeTestClip(program.path("."), "long.mov", 60, "320x240").isEmpty());
        Configuration stored = aviChoices(program.path("converted"), "1280", "720");
        stored.videoCodecIndex = 8; // H.264 at 1280x720 keeps ffmpeg busy for a long while
        stored.noExitPage = 1;
        stored.processLimit = 2;
        program.storeConfiguration(stored);
        const QByteArray storedBytes = program.storedConfiguration();

        // A token that names no format keeps the stored one, with its H.264.
        const std::optional<xcb_window_t> window =
            program.start(display, {"stored", program.path(".") + '/', "short.mov", "long.mov"});
        QVERIFY(window.has_value());
        QVERIFY(display.pressReturn(*window));
        const QString finished = program.path("converted/short.avi");
        const QString home = QDir::cleanPath(program.path("."));
        QTRY_VERIFY_WITH_TIMEOUT(!probeMedia(finished).durationText.isEmpty(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(partFileOf(program.path("converted/long.avi"))).size() > 0, 60000);
        const QString partial = partFileOf(program.path("converted/long.avi"));
        QVERIFY(!processesNaming(home, "long.mov").isEmpty());
        // Nothing stands under the output's name while it is written.
        QVERIFY(!QFileInfo::exists(program.path("converted/long.avi")));

        if (how == "close")
            display.requestClose(*window);
        else if (how == "Escape")
            QVERIFY(display.pressEscape(*window));
        else
            program.process.terminate();
        QVERIFY(program.endsWithCodeZero());

        QCOMPARE(processesNaming(home, "long.mov"), QStringList());
        QVERIFY(!QFileInfo::exists(partial));
        QCOMPARE(QDir(program.path("converted")).entryList(QDir::Files | QDir::Hidden), QStringList({"short.avi"}));
        QCOMPARE(probeMedia(finished).durationText, QString("00:00:01"));
        // Closing saves; the other two end at once without.
        if (how == "close")
            QCOMPARE(decodeConfiguration(program.storedConfiguration()).outputFolder, program.path("converted"));
        else
            QCOMPARE(program.storedConfiguration(), storedBytes);
    }


    // Killed outright during a run, the program takes its ffmpeg along; started again, it
    // brings back the rows that had not completed, the converting one Ready and its
    // partial output gone, with the files handed over then after them; "Conversion" then
    // converts each of them once, completely.
    void resumesAfterBeingKilled()
    {
        ProgramUnderTest program;
        QVERIFY(QDir(program.path(".")).mkpath("converted"));
        const QString folder = program.path(".") + '/';
        for (const auto &[name, seconds] : {std::pair {"first.mov", 1}, {"long.mov", 8}, {"waiting.mov", 1},
                                            {"handed later.mov", 1}})
            QVERIFY(!makeTestClip(folder, name, seconds, "320x240").isEmpty());
        Configuration stored = aviChoices(program.path("converted"), "1280", "720");
        stored.videoCodecIndex = 8; // H.264 at 1280x720 keeps ffmpeg busy for a while
        stored.noExitPage = 1;
        stored.processLimit = 1;
        program.storeConfiguration(stored);

        const auto listed = [&program](const char *stateFile = "instance-1.json") {
            const SavedQueueReading saved =
                savedQueueFromText(fileBytes(program.path("state/TavrinMC/") + stateFile));
            QStringList rows;
            for (const SavedRow &row : saved.rows.value_or(QList<SavedRow>()))
                rows << QFileInfo(row.row.inputPath).fileName() + ' ' + QString::number(qint32(row.row.rowState));
            return rows;
        };

        std::optional<xcb_window_t> window =
            program.start(display, {"stored", folder, "first.mov", "long.mov", "waiting.mov"});
        QVERIFY(window.has_value());
        // Every row examined first: a row still being examined when "Conversion" starts
        // joins the run when it is Ready, after one listed below it.
        QTRY_COMPARE_WITH_TIMEOUT(listed(), QStringList({"first.mov -1", "long.mov -1", "waiting.mov -1"}), 20000);
        QVERIFY(display.pressReturn(*window));
        const QString output = program.path("converted/long.avi");
        const QString home = QDir::cleanPath(program.path("."));
        // Killed while the long file converts, one file at a time: the first is done by
        // then. Both looked at in one go, so that a slow look cannot miss the conversion.
        QTRY_VERIFY_WITH_TIMEOUT(
            QFileInfo(partFileOf(output)).size() > 0 && !processesNaming(home, "long.mov").isEmpty(), 60000);
        const QString partial = partFileOf(output);
        program.process.kill();
        QVERIFY(!probeMedia(program.path("converted/first.avi")).durationText.isEmpty());
        QVERIFY(program.process.waitForFinished(10000));
        QTRY_COMPARE_WITH_TIMEOUT(processesNaming(home, "long.mov"), QStringList(), 10000);
        QVERIFY(QFileInfo::exists(partial));
        // No half-written file under the output's name.
        QVERIFY(!QFileInfo::exists(output));

        window = program.start(display, {"stored", folder, "handed later.mov"});
        QVERIFY(window.has_value());
        // The resumed rows wait for "Conversion", the handed-over file after them.
        QTRY_COMPARE_WITH_TIMEOUT(listed(), QStringList({"long.mov -1", "waiting.mov -1", "handed later.mov -1"}),
                                  20000);
        QVERIFY(!QFileInfo::exists(partial));
        // A second instance started meanwhile keeps a list of its own, empty.
        QProcess second;
        second.setProcessEnvironment(program.process.processEnvironment());
        second.start(TAVRINMC_PROGRAM, {});
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(program.path("state/TavrinMC/instance-2.json")), 30000);
        QCOMPARE(listed("instance-2.json"), QStringList());
        second.terminate();
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(listed(), QStringList({"long.mov -1", "waiting.mov -1", "handed later.mov -1"}));
        QVERIFY(QDir(program.path("converted")).entryList(QDir::Files) == QStringList({"first.avi"}));
        QVERIFY(display.pressReturn(*window));
        for (const char *name : {"long.avi", "waiting.avi", "handed later.avi"}) {
            QTRY_VERIFY_WITH_TIMEOUT(!probeMedia(program.path("converted/") + name).durationText.isEmpty(), 120000);
        }
        QTest::qWait(2500);
        display.requestClose(*window);
        QVERIFY(program.endsWithCodeZero());

        QCOMPARE(QDir(program.path("converted")).entryList(QDir::Files, QDir::Name),
                 QStringList({"first.avi", "handed later.avi", "long.avi", "waiting.avi"}));
        QCOMPARE(probeMedia(program.path("converted/long.avi")).durationText, QString("00:00:08"));
        for (const char *name : {"first.avi", "waiting.avi", "handed later.avi"})
            QCOMPARE(probeMedia(program.path("converted/") + name).durationText, QString("00:00:01"));
    }
};

QTEST_GUILESS_MAIN(EndToEndTest)
#include "tst_end_to_end.moc"
