// How much processor time the real program spends while its ffmpeg children convert,
// with its window on an X display: tavrinmc is handed 5 files, probes them, and converts
// them on Return, all at once, while the banner animates and the list shows progress.
// The program's own processor time and that of its reaped children are read from
// /proc/<pid>/stat at the run's start and at its end, so that start-up and probes are
// left out (goal: under 1 %).
//
// Usage: xvfb-run -a bench_window_cpu [runs, default 3] [clip seconds, default 10]

#include "BenchSupport.h"
#include "ProgramOnDisplay.h"

#include "settings/ConfigurationFile.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int conversions = 5;
constexpr double goalPercent = 1;

// Waits until the process has had no children for that long; false at the deadline.
// The program's children other than its probe helpers, which live as long as the window:
// ffmpeg, for the question about its capabilities and for the conversions.
QStringList converterChildren(const QString &process)
{
    QStringList converters;
    for (const QString &child : childProcessIds(process)) {
        if (fileBytes(QStringLiteral("/proc/%1/comm").arg(child)).trimmed() != "tavrinmc-probe")
            converters << child;
    }
    return converters;
}

bool waitForNoChildren(const QString &process, int quietMilliseconds, QDeadlineTimer deadline)
{
    QElapsedTimer quiet;
    quiet.start();
    while (!deadline.hasExpired()) {
        if (!converterChildren(process).isEmpty())
            quiet.restart();
        else if (quiet.hasExpired(quietMilliseconds))
            return true;
        QTest::qSleep(20);
    }
    return false;
}

bool waitForChildren(const QString &process, QDeadlineTimer deadline)
{
    while (converterChildren(process).isEmpty()) {
        if (deadline.hasExpired())
            return false;
        QTest::qSleep(5);
    }
    return true;
}

// One run; returns the program's processor time in percent of its children's, or -1.
double measureRun(XDisplay &display, const QString &clip)
{
    ProgramOnDisplay program(display);
    const QDir home(QFileInfo(program.configFolder()).path());
    home.mkpath("config/TavrinMC");
    home.mkpath("clips");
    home.mkpath("converted");
    Configuration stored = aviChoices(home.filePath("converted"), "320", "240");
    stored.processLimit = conversions;
    stored.noExitPage = 1;
    QFile configuration(home.filePath("config/TavrinMC/tmc.cfg"));
    if (!configuration.open(QIODevice::WriteOnly) || configuration.write(encodeConfiguration(stored)) < 0)
        return -1;
    configuration.close();
    QStringList handOff {"avi", home.filePath("clips") + '/'};
    for (int n = 1; n <= conversions; ++n) {
        handOff << QStringLiteral("clip %1.mkv").arg(n);
        QFile::copy(clip, home.filePath("clips/" + handOff.last()));
    }

    const auto failed = [](const char *why) {
        QTextStream(stderr) << why << Qt::endl;
        return -1;
    };
    const auto shown = program.startAndWaitForWindow(TAVRINMC_PROGRAM, handOff, "Tavrin Media Converter v1.1");
    if (!shown)
        return failed("tavrinmc showed no window");
    const QString pid = program.processId();
    // The question about ffmpeg's capabilities has been answered.
    if (!waitForNoChildren(pid, 1000, QDeadlineTimer(60000)))
        return failed("ffmpeg did not answer");

    const ProcessorTimes before = processorTimesOf(pid);
    QElapsedTimer wall;
    wall.start();
    if (!program.display.pressReturn(shown->first) || !waitForChildren(pid, QDeadlineTimer(10000)))
        return failed("Return started no conversion");
    if (!waitForNoChildren(pid, 100, QDeadlineTimer(600000)))
        return failed("the conversions did not end");
    const ProcessorTimes after = processorTimesOf(pid);
    const double seconds = wall.nsecsElapsed() / 1e9;

    const QFileInfoList outputs = QDir(home.filePath("converted")).entryInfoList(QDir::Files);
    if (outputs.size() != conversions
        || std::any_of(outputs.begin(), outputs.end(), [](const QFileInfo &file) { return file.size() == 0; })) {
        return failed("the run did not convert every file");
    }
    const double own = after.own - before.own;
    const double children = after.children - before.children;
    const double percent = children > 0 ? own / children * 100 : -1;
    QTextStream(stdout) << "run of " << conversions << " conversions: " << seconds << " s wall, tavrinmc "
                        << own << " s of processor time, ffmpeg children " << children << " s: " << percent << " %"
                        << Qt::endl;
    return percent;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 3;
    const int clipSeconds = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 10;
    XDisplay display;
    if (!display.isOpen()) {
        QTextStream(stderr) << "no X display: run the benchmark under xvfb-run" << Qt::endl;
        return 1;
    }
    QTemporaryDir folder;
    const QString clip = makeTestClip(folder.path(), "clip.mkv", clipSeconds, "320x240");
    if (clip.isEmpty())
        return 1;
    std::vector<double> percents;
    for (int run = 0; run < runs; ++run) {
        const double percent = measureRun(display, clip);
        if (percent < 0)
            return 1;
        percents.push_back(percent);
    }
    const double found = median(percents);
    QTextStream(stdout) << "tavrinmc's processor time against its ffmpeg children's, median of " << runs
                        << " runs: " << found << " % (goal < " << goalPercent
                        << (found < goalPercent ? ", met)" : ", NOT met)") << Qt::endl;
    return found < goalPercent ? 0 : 2;
}
