// tavrinmc-cli as a user runs it: the built program, the real ffmpeg, clips made for
// each test in a temporary folder, and a configuration folder of the test's own.

#include "TestSupport.h"
#include "settings/ConfigurationFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>

#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace {

// What one finished run left behind. The exit code starts at -1, which is none of the statuses the
// tests expect (0, 1, 2 or 130), so a default Run stands for a run that never ended properly and
// fails the first comparison made with it.
struct Run
{
    int exitCode = -1;
    QString output;
    QString errors;
};

// The program with the test's own configuration folder (and data folder, "data" in it,
// where the user's presets go) and no terminal.
class Tool
{
public:
    explicit Tool(const QString &configHome)
    {
        environment.insert("XDG_CONFIG_HOME", configHome);
        environment.insert("XDG_DATA_HOME", configHome + "/data");
        // The hardware trials' verdicts are kept there.
        environment.insert("XDG_CACHE_HOME", configHome);
        // The environment is inherited from whoever runs the tests, so a value set in their own
        // shell would otherwise reach the program. With the variable gone, the ffmpeg is looked up
        // by other means, which the PATH change in aFailingHardwareEncodeConvertsAgainInSoftware()
        // relies on.
        environment.remove("TAVRINMC_FFMPEG");
    }

    // Must come before the run it is meant for: start() hands the process the environment as it is
    // at that moment.
    void set(const QString &name, const QString &value) { environment.insert(name, value); }

    // Returns without waiting. The caller owns the process and does the waiting, which lets the
    // interrupt tests send signals halfway. The environment is copied into the process, so the
    // Tool itself may be a temporary. Relative file names in the arguments are taken from the
    // given folder.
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
        // A run that cannot start, takes longer than three minutes or dies of a signal gives the
        // default Run with exit code -1. A process still going at that point is killed when the
        // QProcess goes out of scope.
        if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit)
            return {};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // What the program writes on a terminal of its own, as a user at a terminal sees it,
    // escape sequences and all; empty when no terminal could be had.
    QString runOnTerminal(const QStringList &arguments, const QString &folder) const
    {
        int controller = -1;
        int terminal = -1;
        // Gives a connected pair of descriptors: what is written to the terminal end can be read
        // at the controller end. Both belong to this method, which has to close them itself.
        if (::openpty(&controller, &terminal, nullptr, nullptr, nullptr) != 0)
            return {};
        QProcess process;
        // A copy, so that TERM is set for this run alone and later calls of run() keep the plain
        // environment.
        QProcessEnvironment terminalEnvironment = environment;
        terminalEnvironment.insert("TERM", "xterm");
        process.setProcessEnvironment(terminalEnvironment);
        process.setWorkingDirectory(folder);
        // Runs in the child between fork and exec, after QProcess has connected its own pipes, so
        // the terminal takes the place of the standard output pipe while standard error stays a
        // pipe. The parent then closes its terminal end: with that copy still open, the read loop
        // below would never see the terminal end.
        process.setChildProcessModifier([terminal] { ::dup2(terminal, STDOUT_FILENO); });
        process.start(CLI_TOOL, arguments);
        ::close(terminal);
        QByteArray output;
        // The terminal reads as ended once the program, its only writer, has gone.
        for (;;) {
            pollfd ready {controller, POLLIN, 0};
            if (::poll(&ready, 1, 1000) < 0)
                break;
            char chunk[4096];
            const ssize_t length = ::read(controller, chunk, sizeof chunk);
            // On Linux the controller end reports an input/output error, not a length of 0, once
            // the last terminal end is closed. Both count as the end of the output here.
            if (length <= 0)
                break;
            output.append(chunk, length);
        }
        ::close(controller);
        // Comes after the reading, not before it: a terminal buffers little, and a program whose
        // output nobody takes would block on a write and never finish.
        process.waitForFinished(180000);
        return QString::fromUtf8(output);
    }

private:
    // Starts from the environment of the test run, so PATH and the like carry over; the
    // constructor and set() then replace single variables.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

// Reads one JSON object per line. A line that is not a JSON object is kept as an empty object
// instead of being dropped, so a caller can notice it, as jsonEventsReadBack() does by checking
// for empty events.
QList<QJsonObject> jsonEvents(const QString &output)
{
    QList<QJsonObject> events;
    for (const QString &line : output.split(u'\n', Qt::SkipEmptyParts))
        events.append(QJsonDocument::fromJson(line.toUtf8()).object());
    return events;
}

// Keeps the order in which the events were printed.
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
    // The numeric folders of /proc are the running processes. One that ends between the listing
    // and the open simply fails to open and is left out, and a process that has ended but not been
    // waited for has an empty command line, so it does not count either. The tests search for the
    // full path of a clip: the tool itself is given only the bare name, so its own command line
    // does not match, while that of its ffmpeg does.
    QStringList found;
    for (const QString &pid : QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs)) {
        QFile commandLine("/proc/" + pid + "/cmdline");
        if (commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().contains(text.toUtf8()))
            found.append(pid);
    }
    return found;
}

// Hidden files are included so that a leftover part file, whose name begins with a dot, shows up
// in the comparisons. Sorting goes by character code: "-x.avi" comes before "Grüße 'q'.avi", and
// that before "a b.avi". Subfolders are not listed.
QStringList fileNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// Qt Test runs initTestCase() first and then the private slots in the order they are declared,
// calling a slot ending in _data to fill the rows of its namesake. The tests share one folder of
// clips; configuration and output folders are made anew in each test, so no settings or results
// pass from one to the next.
class CliToolTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir work;
    // Working folder of most runs and home of the shared clips. Some tests add longer clips to it,
    // so a snapshot for a before-and-after comparison has to be taken after those clips exist.
    QString sources;
    // Full path of the one-second clip the other names are copied from.
    QString clip;

    // Not a slot, so Qt Test does not run it as a test. It reports through its return value
    // because QVERIFY leaves the function with a plain return, which a function returning bool
    // cannot use; the callers wrap the call in QVERIFY instead.
    bool startUntilLongClipUnderWay(QProcess &process, const QString &configFolder, const QString &outputFolder,
                                    QString &output);

private slots:
    void initTestCase();
    void convertsEachFileAndNamesTheFailure();
    void jsonEventsReadBack();
    void exitStatuses_data();
    void exitStatuses();
    void windowSettingsApplyOnlyWhenAsked();
    void listsThePresets();
    void convertsWithEachBuiltinPreset_data();
    void convertsWithEachBuiltinPreset();
    void savesAPresetAndConvertsWithIt();
    void neverWritesOverTheSource();
    void aNameThatIsNotTextIsRefused();
    void totalLineCountsEveryFileFromTheStart();
    void interruptStopsEveryChild_data();
    void interruptStopsEveryChild();
    void killedProgramTakesItsChildAlong();
    void listCodecsTellsWhyHardwareIsUnavailable_data();
    void listCodecsTellsWhyHardwareIsUnavailable();
    void aFailingHardwareEncodeConvertsAgainInSoftware();
    void infoTellsWhatEachFileHolds();
    void infoAsJson();
    void namesOutputsFromTheirTags();
    void aCopiedTrimIsNoted();
    void previewWritesASampleUnderTheNextFreeName();
};

// If a check in here fails, Qt Test runs none of the test functions, so they can rely on the clips
// being there.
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
    // Exists and can be read but holds no media, which makes it a different case from a missing
    // file. Its content reaches the disk when the QFile is destroyed at the end of this method.
    QFile broken(sources + "/broken.mov");
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(4096, 'x'));
}

void CliToolTest::convertsEachFileAndNamesTheFailure()
{
    QTemporaryDir config, out;
    const QMap<QString, QByteArray> before = folderSnapshot(sources);
    // The "--" ends the options, without which "-x.mov" would be read as one. Two jobs run at
    // once, so the order of the output lines is not fixed and the checks below count lines instead
    // of comparing them in sequence.
    const Run run = Tool(config.path()).run({"--no-config", "-f", "avi", "-j", "2", "-o", out.path(), "--",
                                             "a b.mov", "-x.mov", "concat:y.mov", "http:z.mov", "Grüße 'q'.mov",
                                             "broken.mov"},
                                            sources);
    // One failed file is enough for status 1, though the other five were converted.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(fileNames(out.path()),
             QStringList({"-x.avi", "Grüße 'q'.avi", "a b.avi", "concat:y.avi", "http:z.avi"}));
    // The colon and space keep the closing summary, "5 files converted, 1 failed", out of the
    // count.
    QCOMPARE(run.output.count("converted: "), 5);
    QVERIFY(run.output.contains("5 files converted, 1 failed (first: broken.mov)."));
    // Compared whole, so nothing ffmpeg itself prints may leak through to standard error.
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
    // An empty object here means a line that did not parse, see jsonEvents().
    for (const QJsonObject &event : events)
        QVERIFY2(!event.isEmpty(), qPrintable(run.output));

    const QList<QJsonObject> started = eventsOf(events, "started");
    // Three files are given but two are started: broken.mov is turned down before a conversion
    // begins. It still gets a finished event, as the three keys below show.
    QCOMPARE(started.size(), 2);
    for (const QJsonObject &event : started)
        QVERIFY(event["output"].toString().startsWith(out.path() + "/"));

    // Keyed by file name, so the checks do not depend on which conversion ends first.
    QMap<QString, QJsonObject> finished;
    for (const QJsonObject &event : eventsOf(events, "finished"))
        finished.insert(event["file"].toString(), event);
    QCOMPARE(finished.keys(), QStringList({"a b.mov", "broken.mov", "clip.mov"}));
    QCOMPARE(finished["clip.mov"]["outcome"].toString(), "converted");
    // The index is the file's place on the command line, counted from 0.
    // startUntilLongClipUnderWay() uses it to tell its two clips apart.
    QCOMPARE(finished["clip.mov"]["index"].toInt(), 0);
    QCOMPARE(finished["clip.mov"]["output"].toString(), out.filePath("clip.mkv"));
    // JSON numbers are read as doubles, which hold whole numbers exactly up to 2^53, so comparing
    // for equality is sound for a file size.
    QCOMPARE(finished["clip.mov"]["outputBytes"].toDouble(), double(QFileInfo(out.filePath("clip.mkv")).size()));
    QCOMPARE(finished["a b.mov"]["input"].toString(), sources + "/a b.mov");
    QCOMPARE(finished["broken.mov"]["outcome"].toString(), "failed");
    QCOMPARE(finished["broken.mov"]["error"].toString(), "Unsupported media format.");

    // Sets no minimum number of progress events, since a one-second clip may be done before one is
    // due. The speed may be null, but the key may not hold text.
    for (const QJsonObject &event : eventsOf(events, "progress")) {
        QVERIFY(event["percent"].isDouble());
        QVERIFY(event["speed"].isDouble() || event["speed"].isNull());
    }
    // The summary has to be the last line, and its exitStatus has to agree with the status the
    // process really ended with, checked above.
    const QJsonObject summary = events.last();
    QCOMPARE(summary["event"].toString(), "summary");
    QCOMPARE(summary["converted"].toInt(), 2);
    QCOMPARE(summary["failed"].toInt(), 1);
    QCOMPARE(summary["interrupted"].toBool(), false);
    QCOMPARE(summary["exitStatus"].toInt(), 1);
}

// The rows keep two kinds of failure apart. Status 2 means the command line cannot be used, and
// status 1 means the command line was fine but a file could not be converted. An empty errors
// column demands that nothing at all is written to standard error; otherwise the text has to occur
// somewhere in it.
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
    QTest::newRow("unknown placeholder")
        << QStringList {"--no-config", "--name", "{artist}/{composer}", "clip.mov"} << 2
        << "invalid name pattern '{artist}/{composer}' for --name: unknown placeholder {composer}";
    // Characters are counted from 1: "{artist}" takes up 1 to 8 and " - " 9 to 11, so the unclosed
    // brace is character 12.
    QTest::newRow("unclosed brace") << QStringList {"--no-config", "--name", "{artist} - {title", "clip.mov"} << 2
                                    << "invalid name pattern '{artist} - {title' for --name: the '{' at character "
                                       "12 is not closed";
    QTest::newRow("bad width") << QStringList {"--no-config", "--name", "{track:x} {title}", "clip.mov"} << 2
                               << "invalid name pattern '{track:x} {title}' for --name: bad width in {track:x}";
    QTest::newRow("time that is none")
        << QStringList {"--no-config", "--start", "1:75", "clip.mov"} << 2
        << "invalid --start or --end: The start \"1:75\" is not a time";
    QTest::newRow("end before start") << QStringList {"--no-config", "--start", "0.5", "--end", "0.2", "clip.mov"} << 2
                                      << "invalid --start or --end: The end (0.2) is not after the start (0.5).";
    QTest::newRow("crop that is none")
        << QStringList {"--no-config", "--crop", "left", "clip.mov"} << 2 << "invalid value for --crop: The crop \"left\"";
    // The value begins with a dash like an option, yet has to be taken as the value of --loudness
    // and refused for its range.
    QTest::newRow("loudness out of range") << QStringList {"--no-config", "--loudness", "-3", "clip.mov"} << 2
                                           << "invalid value '-3' for --loudness (a number from -70 to -5)";
    QTest::newRow("ceiling without loudness") << QStringList {"--no-config", "--true-peak", "-2", "clip.mov"} << 2
                                              << "--true-peak is the ceiling of --loudness, which is not given";
    QTest::newRow("target size that is none") << QStringList {"--no-config", "--target-size", "8 TB", "clip.mov"} << 2
                                              << "invalid value '8 TB' for --target-size";
    // Status 1 and not 2, as in the rows below on copied video and on the file's end: the option
    // is well formed, and it is the conversion of this file that cannot go with it.
    QTest::newRow("target size of an encoder without two passes")
        << QStringList {"--no-config", "-f", "avi", "--target-size", "8MB", "clip.mov"} << 1
        << "failed: clip.mov: A target size takes a video encoder that can encode in two passes";
    QTest::newRow("empty preview") << QStringList {"--no-config", "--preview", "0", "clip.mov"} << 2
                                   << "invalid value '0' for --preview";
    QTest::newRow("crop of copied video")
        << QStringList {"--no-config", "-p", "Remux to MKV", "--crop", "0:0:4:4", "clip.mov"} << 1
        << "failed: clip.mov: The picture cannot be cropped while the video is copied as it is";
    // The clip lasts one second, so 5 is a valid time that only the examined file can rule out.
    QTest::newRow("end past the file's") << QStringList {"--no-config", "--end", "5", "clip.mov"} << 1
                                         << "failed: clip.mov: The end (5 s) is past the file's end";
    // Uses the sources folder in the expected text, which works because initTestCase() has run
    // before the rows are made.
    QTest::newRow("missing file") << QStringList {"--no-config", "-f", "wav", "gone.mov"} << 1
                                  << "failed: gone.mov: No such file: \"" + sources + "/gone.mov\".";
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
    // The folder was put in front first and "-o" after it, so the list now begins with "-o" and
    // then the path. The row that brings its own "-o nowhere" is left as it is.
    const Run run = Tool(config.path()).run(arguments, sources);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(errors.isEmpty() ? run.errors.isEmpty() : run.errors.contains(errors), qPrintable(run.errors));
}

// On a terminal a total line follows the converting files; it counts every file given
// from its first drawing on, the ones still being examined too.
void CliToolTest::totalLineCountsEveryFileFromTheStart()
{
    QTemporaryDir config, out;
    // Long enough that the total line is drawn a few times.
    static const QString longerClip = makeTestClip(sources, "longer.mov", 20, "320x240");
    QVERIFY(!longerClip.isEmpty());

    // Standard output has to be a terminal here, as the total line is drawn only there; run()
    // would give the program a pipe.
    const QString output = Tool(config.path()).runOnTerminal(
        {"--no-config", "-f", "mkv", "-j", "2", "-o", out.path(), "clip.mov", "longer.mov"}, sources);

    QStringList totals;
    // One piece between line feeds can hold cursor movements and colours as well as text. What is
    // kept runs from "Total  " up to the next escape character, or to the end of the piece when
    // there is none.
    for (const QString &line : output.split(u'\n')) {
        const qsizetype total = line.indexOf("Total  ");
        if (total >= 0)
            totals << line.mid(total).section(u'\x1b', 0, 0).trimmed();
    }
    QVERIFY2(!totals.isEmpty(), qPrintable(output));
    // Every drawing caught is checked, not just the last: a count that grew while files were being
    // examined would show a smaller number in an early one.
    for (const QString &total : totals)
        QVERIFY2(total.contains(QString::fromUtf8("of 2 files")), qPrintable(total));
    QVERIFY2(output.contains("2 files converted."), qPrintable(output));
}

void CliToolTest::windowSettingsApplyOnlyWhenAsked()
{
    QTemporaryDir config, noConfig, out;
    const QString configPath = config.filePath("TavrinMC/tmc.cfg");
    QVERIFY(QDir().mkpath(config.filePath("TavrinMC")));
    QVERIFY(saveConfiguration(aviChoices(out.path(), "320", "240"), configPath));
    // Kept for the last check: none of the runs in this test may change the window's own settings
    // file.
    const QByteArray stored = fileBytes(configPath);
    const Tool tool(config.path());

    // A dry run prints the command instead of converting, so the exact text can be compared.
    const Run storedRun = tool.run({"--dry-run", "--window-settings", "clip.mov"}, sources);
    QCOMPARE(storedRun.exitCode, 0);
    // Read only as the demuxer the probe found, and written into the part file a run hands over.
    const QString input = realConverterPath() + " -protocol_whitelist file -format_whitelist mov,mp4,m4a,3gp,3g2,mj2 -i " + clip;
    // The printed command is meant for a shell: ffmpeg writes to descriptor 3, and the "3>" at the
    // end connects that to the output file.
    QCOMPARE(storedRun.output, input
                                   + " -y -f avi -vcodec mpeg4 -vtag XVID -s 320x240 -r 25 -b 800000 -acodec "
                                     "libmp3lame -ab 128000 -ac 2 -ar 44100 /dev/fd/3 3>"
                                   + out.filePath("clip.avi") + "\n");

    // Unasked, the window's settings change nothing: the web video preset converts, into
    // the current folder, as on a machine where the window never ran.
    const QString webVideo = input
                             + " -y -f mp4 -movflags +faststart -map '0:V?' -map '0:a?' -map '0:s?' -scodec mov_text "
                               "-vcodec libx264 -preset faster -crf 23 -acodec aac -ab 160000 /dev/fd/3 3>"
                             + sources + "/clip.mp4\n";
    // Four runs that have to print the same line: a configuration that holds window settings and
    // one that is empty, each with and without --no-config. The stored AVI choices and their
    // output folder must not show in any of them.
    for (const QStringList &arguments : {QStringList {"--dry-run", "clip.mov"},
                                         QStringList {"--dry-run", "--no-config", "clip.mov"}}) {
        QCOMPARE(tool.run(arguments, sources).output, webVideo);
        QCOMPARE(Tool(noConfig.path()).run(arguments, sources).output, webVideo);
    }
    const Run both = tool.run({"--no-config", "--window-settings", "clip.mov"}, sources);
    QCOMPARE(both.exitCode, 2);
    QVERIFY2(both.errors.contains("--no-config and --window-settings cannot be given together"), qPrintable(both.errors));

    // The stored settings and the command line are combined: -f wav replaces the stored AVI
    // format, while the output folder still comes from the settings, so clip.wav turns up there
    // without an -o.
    QCOMPARE(tool.run({"--window-settings", "-f", "wav", "clip.mov"}, sources).exitCode, 0);
    QVERIFY(QFile::exists(out.filePath("clip.wav")));
    QCOMPARE(fileBytes(configPath), stored);
}

void CliToolTest::listsThePresets()
{
    QTemporaryDir config;
    // The "data" folder is the one the Tool constructor sets as XDG_DATA_HOME.
    const QString presets = config.filePath("data/TavrinMC/presets");
    QVERIFY(QDir().mkpath(presets));
    QFile broken(presets + "/broken.json");
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // Valid JSON with a format that does not exist. Such a preset must not spoil the listing: the
    // status stays 0, the other presets are printed, and the reason goes to standard error.
    broken.write("{\"version\": 1, \"name\": \"Broken\", \"format\": \"no such format\"}");
    broken.close();
    const Tool tool(config.path());

    // Saves the built-in preset with one choice changed. No media file is named, and saving needs
    // none.
    QCOMPARE(tool.run({"-p", "Music (Opus)", "--audio-bitrate", "96", "--save-preset", "Small Opus"}, sources).exitCode, 0);
    const Run listed = tool.run({"--list-presets"}, sources);
    QCOMPARE(listed.exitCode, 0);
    QStringList names;
    for (const QString &line : listed.output.split(u'\n', Qt::SkipEmptyParts))
        names << line.section(u'\t', 0, 0);
    // The built-in presets come first in a fixed order, then the user's. A new built-in preset has
    // to be added here at its place in the list.
    QCOMPARE(names, QStringList({"Web Video (MP4 H.264)", "HEVC in MKV", "AV1 in MP4", "Remux to MKV", "Music (Opus)",
                                 "Music (MP3 V0)", "Lossless (FLAC)", "Extract Audio", "Small Opus"}));
    // Four fields separated by tabs, the last of which tells a user's preset from a built-in one.
    // The 96 given to --audio-bitrate appears in the third.
    QVERIFY2(listed.output.endsWith("Small Opus\tOpus (.opus)\tOpus 96\tuser\n"), qPrintable(listed.output));
    QVERIFY2(listed.errors.contains("broken.json: The job's format \"no such format\" is not one this program knows."),
             qPrintable(listed.errors));
}

// The preset alone decides the container, so the extension of the output is what tells the rows
// apart.
void CliToolTest::convertsWithEachBuiltinPreset_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("output");

    QTest::newRow("web video") << "Web Video (MP4 H.264)" << "clip.mp4";
    QTest::newRow("HEVC") << "HEVC in MKV" << "clip.mkv";
    QTest::newRow("AV1") << "AV1 in MP4" << "clip.mp4";
    QTest::newRow("remux") << "Remux to MKV" << "clip.mkv";
    QTest::newRow("Opus") << "Music (Opus)" << "clip.opus";
    QTest::newRow("MP3 V0") << "Music (MP3 V0)" << "clip.mp3";
    QTest::newRow("FLAC") << "Lossless (FLAC)" << "clip.flac";
    QTest::newRow("the sound alone") << "Extract Audio" << "clip.mka";
}

void CliToolTest::convertsWithEachBuiltinPreset()
{
    QFETCH(QString, preset);
    QFETCH(QString, output);
    // SVT-AV1 takes no picture under 64x64.
    static const QString square = QDir().mkpath(work.filePath("square"))
                                      ? makeTestClip(work.filePath("square"), "clip.mov", 1, "64x64")
                                      : QString();
    // Made once, by the first row, and shared by the rest. It has a folder of its own so that it
    // can be called clip.mov as well, which gives the output names in the table. The text is empty
    // if the folder or the clip could not be made.
    QVERIFY(!square.isEmpty());
    QTemporaryDir config, out;
    const Run run = Tool(config.path()).run({"--preset", preset, "-o", out.path(), square}, sources);
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    // Exactly one file: fileNames() lists hidden files too, so a part file left behind would fail
    // the row.
    QCOMPARE(fileNames(out.path()), QStringList {output});
    QVERIFY(QFileInfo(out.filePath(output)).size() > 0);
}

void CliToolTest::savesAPresetAndConvertsWithIt()
{
    QTemporaryDir config, out;
    const Tool tool(config.path());
    // The slash in the preset's name is written as %2F; left as it is, it would make a folder
    // "Voice" with a file "Mono.json" in it.
    const QString file = config.filePath("data/TavrinMC/presets/Voice%2FMono.json");
    const Run saved = tool.run({"-f", "MKA", "--audio-codec", "Opus", "--audio-bitrate", "48", "--channels", "Mono",
                                "--save-preset", "Voice/Mono"},
                               sources);
    QCOMPARE(saved.exitCode, 0);
    QCOMPARE(saved.output, "Voice/Mono\t" + file + "\n");
    // --save-preset stores the choices and converts nothing.
    QVERIFY(!QFile::exists(sources + "/clip.mka"));

    // By name, in another case, and by the file: the same command.
    const Run byName = tool.run({"--dry-run", "-p", "voice/mono", "-o", out.path(), "clip.mov"}, sources);
    // The bitrate is given in thousands, so 48 becomes 48000, and Mono becomes one channel.
    QVERIFY2(byName.output.contains(" -acodec libopus -ab 48000 -ac 1 "), qPrintable(byName.output));
    QCOMPARE(tool.run({"--dry-run", "-p", file, "-o", out.path(), "clip.mov"}, sources).output, byName.output);

    QCOMPARE(tool.run({"-p", "Voice/Mono", "-o", out.path(), "clip.mov"}, sources).exitCode, 0);
    QCOMPARE(fileNames(out.path()), QStringList {"clip.mka"});

    const Run unknown = tool.run({"-p", "No Such Preset", "clip.mov"}, sources);
    QCOMPARE(unknown.exitCode, 2);
    QVERIFY2(unknown.errors.contains("unknown preset 'No Such Preset' for --preset"), qPrintable(unknown.errors));
    // Case does not matter for the clash either: "extract audio" is refused because of the
    // built-in "Extract Audio".
    const Run builtinName = tool.run({"--save-preset", "extract audio"}, sources);
    QCOMPARE(builtinName.exitCode, 2);
    QVERIFY2(builtinName.errors.contains("is the name of a built-in preset"), qPrintable(builtinName.errors));
}

void CliToolTest::neverWritesOverTheSource()
{
    QTemporaryDir config, folder;
    const QString source = folder.filePath("clip.mkv");
    QVERIFY(QFile::copy(clip, source));
    const QByteArray before = fileBytes(source);
    // The output folder is the source's own and the format keeps the extension, so the wanted name
    // clip.mkv is the source itself. The output has to move on to "clip (2).mkv" instead.
    const Run run = Tool(config.path()).run({"--no-config", "-f", "MKV, no re-encoding", "-o", ".", "clip.mkv"},
                                            folder.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(fileBytes(source), before);
    QCOMPARE(fileNames(folder.path()), QStringList({"clip (2).mkv", "clip.mkv"}));
}

// "clip\xff.mkv" decodes to the name of its sibling "clip\uFFFD.mkv": it is refused, by
// its bytes, and the sibling is not converted in its place.
void CliToolTest::aNameThatIsNotTextIsRefused()
{
    QTemporaryDir config, folder, out;
    QVERIFY(QFile::copy(clip, folder.filePath(QStringLiteral("clip\uFFFD.mkv"))));
    // Put together as bytes, because a QString cannot hold the single byte 0xff as part of a file
    // name.
    const QByteArray badName = QFile::encodeName(folder.path()) + "/clip\xff.mkv";
    QFile bad;
    // Opened through the C library for the same reason: QFile would encode a text name.
    // AutoCloseHandle makes bad.close() close the C handle as well.
    QVERIFY(bad.open(std::fopen(badName.constData(), "w"), QIODevice::WriteOnly, QFile::AutoCloseHandle));
    bad.write(fileBytes(clip));
    bad.close();

    // QProcess hands arguments over as text; a shell hands the bytes over as they are.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", config.path());
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder.path());
    // The shell gets the program as $0 and the output folder as $1, so neither path needs quoting
    // inside the script. The doubled backslash reaches printf as \377, octal for 255, which is the
    // byte 0xff. With exec the program takes the shell's place, so the exit code read below is its
    // own.
    process.start("/bin/sh", {"-c", "exec \"$0\" --no-config -f avi -o \"$1\" \"$(printf 'clip\\377.mkv')\"",
                              CLI_TOOL, out.path()});
    QVERIFY(process.waitForFinished(60000));

    QCOMPARE(process.exitCode(), 2);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
             "tavrinmc-cli: \"clip\\xff.mkv\" is not valid UTF-8 text, so it cannot be used as a file name; "
             "rename the file.\n");
    // An empty output folder shows that the sibling, whose name the bytes decode to, was not
    // converted by mistake.
    QCOMPARE(fileNames(out.path()), QStringList());
}

void CliToolTest::interruptStopsEveryChild_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("Ctrl+C") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
}

// Starts the tool on the short clip and a long one, two at once, and returns once the long
// clip's ffmpeg reports progress and the short one is done; output gathers what it printed.
bool CliToolTest::startUntilLongClipUnderWay(QProcess &process, const QString &configFolder,
                                             const QString &outputFolder, QString &output)
{
    // Long enough that its conversion is still going when the signal comes.
    static const QString longClip = makeTestClip(sources, "long.mov", 60, "640x480");
    if (longClip.isEmpty())
        return false;
    // H.265 makes the long clip slow to encode, and two jobs let the short one finish beside it.
    // The short clip is index 0 and the long one index 1.
    Tool(configFolder).start(process, {"--json", "--no-config", "-f", "mkv", "--video-codec", "H.265/HEVC", "-j", "2",
                                       "-o", outputFolder, "clip.mov", "long.mov"},
                             sources);
    if (!process.waitForStarted())
        return false;
    const auto longClipUnderWay = [&] {
        output += QString::fromUtf8(process.readAllStandardOutput());
        // A read can end in the middle of a line, so only the text up to the last line feed is
        // parsed and the rest waits for the next call. With no line feed yet, lastIndexOf() gives
        // -1 and the parsed part is empty.
        const QList<QJsonObject> events = jsonEvents(output.left(output.lastIndexOf(u'\n') + 1));
        const auto seen = [&events](const char *kind, int index) {
            return std::any_of(events.begin(), events.end(), [kind, index](const QJsonObject &event) {
                return event["event"].toString() == QLatin1String(kind) && event["index"].toInt() == index;
            });
        };
        // Both are needed: the finished clip proves that completed outputs survive the signal, and
        // the progress event proves that an ffmpeg is really at work when it comes.
        return seen("finished", 0) && seen("progress", 1);
    };
    QDeadlineTimer deadline(60000);
    // Each round waits up to a second for more output and then looks again, for a minute in all.
    while (!longClipUnderWay() && !deadline.hasExpired())
        process.waitForReadyRead(1000);
    // Asked once more, which also covers output that arrived just before the time ran out. Events
    // already gathered stay in output, so a true answer stays true.
    return longClipUnderWay();
}

void CliToolTest::interruptStopsEveryChild()
{
    QFETCH(int, signalNumber);
    QTemporaryDir config, out;
    QString output;
    QProcess process;
    QVERIFY(startUntilLongClipUnderWay(process, config.path(), out.path(), output));
    // Taken only now because the helper may just have added long.mov to the folder.
    const QMap<QString, QByteArray> before = folderSnapshot(sources);
    // The long clip's output is written into its part file; nothing has its name yet.
    const QStringList during = fileNames(out.path());
    // The part file sorts first because its name begins with a dot, which comes before the "c" of
    // clip.mkv.
    QCOMPARE(during.size(), 2);
    QCOMPARE(during.at(1), QString("clip.mkv"));
    QVERIFY2(during.at(0).startsWith(".long.mkv.tavrinmc-") && during.at(0).endsWith(".part"), qPrintable(during.at(0)));
    QVERIFY(!processesMentioning(sources + "/long.mov").isEmpty());
    ::kill(pid_t(process.processId()), signalNumber);
    QVERIFY(process.waitForFinished(20000));
    // The summary is printed after the signal, so what came after the helper's last read has to be
    // added before the events are parsed.
    output += QString::fromUtf8(process.readAllStandardOutput());

    // The program has to catch the signal and end by itself; one ended by the signal would be
    // reported as CrashExit.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // 130 is what shells report for Ctrl+C, 128 plus signal number 2. The SIGTERM row expects the
    // same number, not 128 plus 15.
    QCOMPARE(process.exitCode(), 130);
    // Checked without any waiting: the program may not exit before its ffmpeg has gone.
    QCOMPARE(processesMentioning(sources + "/long.mov"), QStringList());
    // The part file is removed, while the clip finished before the signal keeps its output.
    QCOMPARE(fileNames(out.path()), QStringList({"clip.mkv"}));
    QCOMPARE(folderSnapshot(sources), before);
    const QJsonObject summary = jsonEvents(output).last();
    QCOMPARE(summary["interrupted"].toBool(), true);
    QCOMPARE(summary["converted"].toInt(), 1);
    QCOMPARE(summary["notConverted"].toInt(), 1);
}

// Killed outright the program cleans up nothing, but its ffmpeg does not outlive it.
void CliToolTest::killedProgramTakesItsChildAlong()
{
    QTemporaryDir config, out;
    QString output;
    QProcess process;
    QVERIFY(startUntilLongClipUnderWay(process, config.path(), out.path(), output));
    QVERIFY(!processesMentioning(sources + "/long.mov").isEmpty());
    ::kill(pid_t(process.processId()), SIGKILL);
    QVERIFY(process.waitForFinished(20000));
    // How QProcess reports a process ended by a signal; SIGKILL cannot be caught, so the program
    // had no chance to act.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    // The ffmpeg ends a moment after the program and not before it, so this is tried again for up
    // to ten seconds, unlike the check after an ordinary interrupt.
    QTRY_COMPARE_WITH_TIMEOUT(processesMentioning(sources + "/long.mov"), QStringList(), 10000);
    // What it left is a part file, never a cut-off file under the output's name.
    QVERIFY(!QFileInfo::exists(out.filePath("long.mkv")));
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
    // The reason is a missing encoder and not a failed attempt, so this row holds only with an
    // installed ffmpeg that lacks av1_nvenc.
    QTest::newRow("MKV AV1 NVENC, not in ffmpeg 5.1")
        << "mkv" << "AV1 (NVENC)" << "The installed ffmpeg has no \"av1_nvenc\" encoder.";
    QTest::newRow("MP4 HEVC NVENC") << "MP4 H.265/HEVC" << "HEVC (NVENC)" << noCuda;
    QTest::newRow("MP4 HEVC VAAPI") << "MP4 H.265/HEVC" << "HEVC (VAAPI)" << noNode;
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
    // With a graphics device present the attempts could succeed or fail with other messages, so
    // the expected reasons would mean nothing.
    if (QDir("/dev/dri").exists() || QFile::exists("/dev/nvidiactl"))
        QSKIP("this machine has a video device");
    QTemporaryDir config;
    const Run run = Tool(config.path()).run({"--list-codecs", format}, sources);
    QCOMPARE(run.exitCode, 0);
    // The four spaces before the entry and the two after it pick out the entry's own line in the
    // list and not a mention of it in other text. Exactly one such line may exist.
    const QStringList lines = run.output.split(u'\n').filter("    " + entry + "  ");
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(reason), qPrintable(lines.first()));
}

// A stand-in ffmpeg whose trials pass and whose hardware encodes fail at once, the real
// ffmpeg otherwise: the row is converted again with the software encoder, and says so.
void CliToolTest::aFailingHardwareEncodeConvertsAgainInSoftware()
{
    QTemporaryDir config, out, bin;
    // The order of the patterns matters. A trial reads from lavfi and names the hardware encoder
    // too, so it has to match the first pattern and pass; a real NVENC encode matches only the
    // second and fails. Everything else, the examining of files and the libx264 encode included,
    // goes to the real ffmpeg with its arguments unchanged.
    writeStandIn(bin.path(), "ffmpeg",
                 QStringLiteral("case \"$*\" in\n"
                                "  *lavfi*) echo frame=1; echo progress=end; exit 0;;\n"
                                "  *_nvenc*) echo '[h264_nvenc @ 0x1] OpenEncodeSessionEx failed: no encode device'; exit 1;;\n"
                                "esac\n"
                                "exec '%1' \"$@\"\n")
                     .arg(realConverterPath())
                     .toUtf8());
    Tool tool(config.path());
    // The script's folder comes first, so looking up "ffmpeg" finds the script and not the
    // installed program.
    tool.set("PATH", bin.path() + u':' + qEnvironmentVariable("PATH"));
    const Run run = tool.run({"--no-config", "-f", "mkv", "--video-codec", "H.264 (NVENC)", "-o", out.path(), "clip.mov"},
                             sources);
    // The failed hardware attempt does not count against the run, since the software encode
    // delivered the file.
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.output.contains("The hardware encoder H.264 (NVENC) failed before converting anything; the file was "
                                 "converted again with the software encoder \"libx264\"."),
             qPrintable(run.output));
    QCOMPARE(run.output.count("converted again"), 1);
    // The output is examined as well, so the message alone is not enough: a video stream has to
    // have been written.
    const ConversionRow converted = probedRow("clip.mkv", out.filePath("clip.mkv"));
    QVERIFY2(converted.mediaInfo.contains("h264"), qPrintable(converted.mediaInfo));
}

// One block per file: libavformat's description, as `ffmpeg -i` prints it, or why the
// file could not be examined; no conversion.
void CliToolTest::infoTellsWhatEachFileHolds()
{
    QTemporaryDir config;
    const QMap<QString, QByteArray> before = folderSnapshot(sources);
    const Run run = Tool(config.path()).run({"--info", "--", "-x.mov", "broken.mov", "concat:y.mov"}, sources);
    // As with conversions, one file that cannot be examined makes the status 1 although the other
    // two are described.
    QCOMPARE(run.exitCode, 1);
    // A blank line separates the files, so a description may not contain one itself.
    const QStringList blocks = run.output.split("\n\n", Qt::SkipEmptyParts);
    QCOMPARE(blocks.size(), 3);
    QVERIFY2(blocks[0].startsWith("Input #0, mov,mp4,m4a,3gp,3g2,mj2, from '" + sources + "/-x.mov':"),
             qPrintable(blocks[0]));
    QVERIFY2(blocks[0].contains("\n  Duration: 00:00:01.") && blocks[0].contains("\n  Stream #0:0"),
             qPrintable(blocks[0]));
    // The whole block: the name as it was given, then ffmpeg's reason.
    QCOMPARE(blocks[1], QStringLiteral("broken.mov: Invalid data found when processing input"));
    QVERIFY2(blocks[2].contains("from '" + sources + "/concat:y.mov'"), qPrintable(blocks[2]));
    QCOMPARE(folderSnapshot(sources), before);

    // With a file that can be examined the status is 0, so the 1 above comes from broken.mov.
    QCOMPARE(Tool(config.path()).run({"--info", "clip.mov"}, sources).exitCode, 0);
}

// One JSON object per line and file, in the order given.
void CliToolTest::infoAsJson()
{
    QTemporaryDir config;
    // The missing file stands in the middle, which shows that it keeps its place and that the
    // files after it are still examined.
    const Run run = Tool(config.path()).run({"--info", "--json", "clip.mov", "missing.mov", "a b.mov"}, sources);
    QCOMPARE(run.exitCode, 1);
    const QList<QJsonObject> files = jsonEvents(run.output);
    QCOMPARE(files.size(), 3);
    QCOMPARE(files[0]["path"].toString(), QStringLiteral("clip.mov"));
    QCOMPARE(files[2]["path"].toString(), QStringLiteral("a b.mov"));
    QVERIFY(files[0]["duration"].isDouble());
    // The container's duration need not be exactly a second, hence the tenth of a second of
    // leeway.
    QVERIFY(qAbs(files[0]["duration"].toDouble() - 1.0) < 0.1);
    QStringList kinds;
    for (const QJsonValue stream : files[0]["streams"].toArray()) {
        kinds << stream["kind"].toString();
        QVERIFY(!stream["codec"].toString().isEmpty());
    }
    QCOMPARE(kinds, QStringList({"video", "audio"}));
    QVERIFY(!files[0].contains("error"));
    // A file that could not be examined has the same keys as the others, with a null duration and
    // an empty list of streams, and an error on top.
    QVERIFY(files[1]["duration"].isNull());
    QCOMPARE(files[1]["streams"].toArray().size(), 0);
    QCOMPARE(files[1]["error"].toString(), QStringLiteral("No such file or directory"));
}

// --name makes each output's path below the output folder from the file's tags: the dry
// run shows it, and the conversion lands there, the next free name when it is taken.
void CliToolTest::namesOutputsFromTheirTags()
{
    QTemporaryDir config, out;
    // The tags are chosen to be awkward. The slash in "AC/DC" may not open another folder level
    // and becomes a dash, and of "3/12" only the 3 is used, padded to two digits by {track:02}:
    // AC-DC/Live/03 Thunder.
    const QString tagged = makeTaggedClip(work.path(), "tagged.mkv", {"artist=AC/DC", "album=Live", "track=3/12",
                                                                      "title=Thunder"});
    QVERIFY(!tagged.isEmpty());
    // The copy carries the same tags, so both files ask for the same output path.
    QVERIFY(QFile::copy(tagged, work.filePath("again.mkv")));
    const Tool tool(config.path());
    // With a single job the files are converted one after the other.
    const QStringList choices {"--no-config", "-f", "avi", "-j", "1", "-o", out.path(), "--name",
                               "{artist}/{album}/{track:02} {title}"};

    const Run dry = tool.run(QStringList(choices) << "--dry-run" << "tagged.mkv", work.path());
    QCOMPARE(dry.exitCode, 0);
    // The path stands in quotes because of the space in it, the printed command being meant for a
    // shell.
    QVERIFY2(dry.output.endsWith(" 3>'" + out.filePath("AC-DC/Live/03 Thunder.avi") + "'\n"), qPrintable(dry.output));
    // A dry run may not even create the artist and album folders.
    QVERIFY(folderSnapshot(out.path()).isEmpty());

    const Run run = tool.run(QStringList(choices) << "tagged.mkv" << "again.mkv", work.path());
    QCOMPARE(run.exitCode, 0);
    // The snapshot lists folders as well as files. "03 Thunder (2).avi" comes first because a
    // space sorts before a dot.
    QCOMPARE(folderSnapshot(out.path()).keys(), QStringList({"AC-DC", "AC-DC/Live", "AC-DC/Live/03 Thunder (2).avi",
                                                 "AC-DC/Live/03 Thunder.avi"}));
}

// Supplies main() with a QCoreApplication, so no display is needed. The moc file is included
// because the Q_OBJECT class is declared in a source file and not in a header. Tests defined
// further down run all the same, since Qt Test goes by the slots in the class declaration.
QTEST_GUILESS_MAIN(CliToolTest)
#include "tst_cli_tool.moc"

// The sample is the job's own conversion of a second from the middle; a file of that
// name in the output folder stays.
// A copied stream starts at a keyframe: the converted file's event says so.
void CliToolTest::aCopiedTrimIsNoted()
{
    QTemporaryDir config, out;
    // The start lies inside the one-second clip, and the preset copies the streams without
    // encoding them, which is the combination that calls for the note.
    const Run run = Tool(config.path()).run(
        {"--json", "--no-config", "-p", "Remux to MKV", "--start", "0.5", "-o", out.path(), "clip.mov"}, sources);
    QCOMPARE(run.exitCode, 0);
    const QList<QJsonObject> finished = eventsOf(jsonEvents(run.output), "finished");
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0]["outcome"].toString(), "converted");
    QVERIFY2(finished[0]["note"].toString().startsWith("Streams copied as they are start at the keyframe at or before "
                                                      "the start (0.5 s)"),
             qPrintable(run.output));
}

void CliToolTest::previewWritesASampleUnderTheNextFreeName()
{
    QTemporaryDir config, out;
    static const QString threeSeconds = makeTestClip(sources, "three.mov", 3);
    QVERIFY(!threeSeconds.isEmpty());
    // Takes the name the sample would otherwise get. Its content is compared afterwards to show
    // that the file was not touched.
    QVERIFY(writeFileBytes(out.filePath("three.mkv"), "taken"));
    const Run run = Tool(config.path()).run({"--no-config", "-f", "MKV", "--preview", "1", "-o", out.path(), "three.mov"},
                                            sources);
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    const QString sample = out.filePath("three (2).mkv");
    // The path of the sample is all that is printed, so a script can use the output directly.
    QCOMPARE(run.output, sample + "\n");
    QCOMPARE(fileBytes(out.filePath("three.mkv")), QByteArray("taken"));
    const MediaRecord written = probedRow("three (2).mkv", sample).media;
    // The duration is optional and is dereferenced just below, so it has to be checked first. The
    // unit is a millionth of a second: one second is 1000000, and a frame at ten a second is
    // 100000.
    QVERIFY(written.durationMicroseconds);
    // A frame of the clip's ten a second, either way.
    QVERIFY2(qAbs(*written.durationMicroseconds - 1000000) <= 100000, qPrintable(QString::number(*written.durationMicroseconds)));
    QStringList codecs;
    for (const MediaStream &stream : written.streams)
        codecs << stream.codec;
    // The sample has both picture and sound, in the order of the streams in the file.
    QCOMPARE(codecs, QStringList({"h264", "aac"}));
}
