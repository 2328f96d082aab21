// Adding many files of mixed kinds: how long listing them takes through the window's own
// asynchronous path (the file list's drop, the probe queue, its helpers and the list's
// view) against a loop of `ffmpeg -i` over the same files, in turns, with the medians and
// their ratio (goal 1/20); and the longest time the window's list went unpainted
// meanwhile (goal under 100 ms), while a timer asks it for a repaint every 10 ms.
//
// Usage: QT_QPA_PLATFORM=offscreen bench_listing [files, default 1000] [repeats, default 3]

#include "BenchSupport.h"

#include "WindowUnderTest.h"

#include "list/ProbeQueue.h"
#include "platform/ChildRunner.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

constexpr double ratioGoal = 1.0 / 20;
constexpr double gapGoalMilliseconds = 100;

// The times at which a widget was painted, while a timer asks for a paint every 10 ms.
class PaintTimes final : public QObject
{
public:
    explicit PaintTimes(QWidget &widget) : widget(widget)
    {
        clock.start();
        widget.installEventFilter(this);
        repaint.setInterval(10ms);
        QObject::connect(&repaint, &QTimer::timeout, &widget, [&widget] { widget.update(); });
        repaint.start();
    }

    // The longest time between two paints since `since` (milliseconds on the clock).
    double longestGapSince(double since) const
    {
        double longest = 0;
        double previous = since;
        for (const double time : times) {
            if (time < since)
                continue;
            longest = std::max(longest, time - previous);
            previous = time;
        }
        return longest;
    }

    double now() const { return clock.nsecsElapsed() / 1e6; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &widget && event->type() == QEvent::Paint)
            times.push_back(now());
        return false;
    }

private:
    QWidget &widget;
    QElapsedTimer clock;
    QTimer repaint;
    std::vector<double> times;
};

bool allSettled(const ConversionList &list)
{
    for (int row = 0; row < list.rows().count(); ++row) {
        if (list.rows().at(row).rowState != RowState::Ready)
            return false;
    }
    return true;
}

// What the program did before it had its own reader: one ffmpeg per file.
double ffmpegLoop(const QStringList &paths)
{
    const QString ffmpeg = realConverterPath();
    QElapsedTimer wall;
    wall.start();
    bool allDescribed = true;
    for (const QString &path : paths)
        allDescribed = runCapturedChild(ffmpeg, {"-i", path}, probeCaptureCapacity).contains("Duration: 00:00:01")
                       && allDescribed;
    const double seconds = wall.nsecsElapsed() / 1e9;
    return allDescribed ? seconds : -1;
}

// The files dropped on a shown main window; the gap between paints goes to longestGap.
double windowListing(const QStringList &paths, double &longestGap)
{
    WindowUnderTest w;
    w.start();
    PaintTimes paints(*w.list().viewport());
    QEventLoop loop;
    QObject::connect(&w.window().probeQueue(), &ProbeQueue::allExamined, &loop, &QEventLoop::quit);
    QTest::qWait(100);
    const double dropped = paints.now();
    QElapsedTimer wall;
    wall.start();
    w.actions().onDropFiles(paths);
    loop.exec();
    const double seconds = wall.nsecsElapsed() / 1e9;
    // The last rows settled are painted too.
    QTest::qWait(50);
    longestGap = std::max(longestGap, paints.longestGapSince(dropped));
    QTextStream(stdout) << "longest time unpainted while listing: " << paints.longestGapSince(dropped) << " ms"
                        << Qt::endl;
    return allSettled(w.files()) && w.files().rows().count() == paths.size() ? seconds : -1;
}

// The same files told by tavrinmc-cli --info --json, from its start to its end.
double infoListing(const QStringList &paths)
{
    QProcess cli;
    QElapsedTimer wall;
    wall.start();
    cli.start(QStringLiteral(CLI_PROGRAM), QStringList {"--info", "--json", "--"} + paths);
    if (!cli.waitForFinished(-1) || cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0)
        return -1;
    const double seconds = wall.nsecsElapsed() / 1e9;
    return cli.readAllStandardOutput().count('\n') == paths.size() ? seconds : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const int fileCount = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 1000;
    const int repeats = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 3;

    QTemporaryDir folder;
    const QStringList kinds {makeTestClip(folder.path(), "kind.mkv", 1), makeTestClip(folder.path(), "kind.avi", 1),
                             makeTestClip(folder.path(), "kind.mov", 1), makeSilentClip(folder.path(), "kind.mp4", 1)};
    QStringList paths;
    for (int n = 0; n < fileCount; ++n) {
        const QString &kind = kinds[n % kinds.size()];
        paths << folder.filePath(QStringLiteral("clip %1.%2").arg(n, 4, 10, QLatin1Char('0')).arg(QFileInfo(kind).suffix()));
        if (kind.isEmpty() || !QFile::copy(kind, paths.last()))
            return 1;
    }

    double longestGap = 0;
    std::vector<double> infoTimes;
    SideBySide sides(QStringLiteral("listing %1 files").arg(fileCount), "window's probe queue", "ffmpeg -i loop",
                     "s");
    // --info takes its turn beside the window's, against the same loop.
    const auto windowAndInfo = [&] {
        infoTimes.push_back(infoListing(paths));
        return infoTimes.back() < 0 ? -1 : windowListing(paths, longestGap);
    };
    std::vector<double> loopTimes;
    const auto loop = [&] {
        loopTimes.push_back(ffmpegLoop(paths));
        return loopTimes.back();
    };
    if (!sides.measure(repeats, windowAndInfo, loop))
        return 1;
    sides.print(ratioGoal);
    const double infoRatio = median(infoTimes) / median(loopTimes);
    QTextStream(stdout) << "tavrinmc-cli --info: median " << median(infoTimes) << " s, ratio to the ffmpeg -i loop "
                        << infoRatio << " (goal <= " << ratioGoal << (infoRatio <= ratioGoal ? ", met)" : ", NOT met)")
                        << Qt::endl;
    QTextStream(stdout) << "longest time the list went unpainted while listing: " << longestGap << " ms (goal < "
                        << gapGoalMilliseconds << (longestGap < gapGoalMilliseconds ? ", met)" : ", NOT met)")
                        << Qt::endl;
    return sides.ratio() <= ratioGoal && infoRatio <= ratioGoal && longestGap < gapGoalMilliseconds ? 0 : 2;
}
