// Adding many files: how long listing them takes through the window's own asynchronous
// path (the file list's drop, the probe queue, its threads and the list's view) against
// probing them one after another, in turns, with the medians and their ratio (goal 0.6
// on 2 cores); and the longest time the window's list went unpainted meanwhile (goal
// under 100 ms), while a timer asks it for a repaint every 10 ms.
//
// Usage: QT_QPA_PLATFORM=offscreen bench_listing [files, default 1000] [repeats, default 3]

#include "BenchSupport.h"

#include "WindowUnderTest.h"

#include "list/ProbeQueue.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

constexpr double ratioGoal = 0.6;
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

double sequentialProbes(const QStringList &paths)
{
    ConversionList list;
    QElapsedTimer wall;
    wall.start();
    appendProbed(list, paths);
    const double seconds = wall.nsecsElapsed() / 1e9;
    return allSettled(list) ? seconds : -1;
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

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const int fileCount = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 1000;
    const int repeats = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 3;

    QTemporaryDir folder;
    const QString clip = makeTestClip(folder.path(), "clip.mkv", 1);
    QStringList paths;
    for (int n = 0; n < fileCount; ++n) {
        paths << folder.filePath(QStringLiteral("clip %1.mkv").arg(n, 4, 10, QLatin1Char('0')));
        if (clip.isEmpty() || !QFile::copy(clip, paths.last()))
            return 1;
    }

    double longestGap = 0;
    SideBySide sides(QStringLiteral("listing %1 files").arg(fileCount), "window's probe queue", "sequential probes",
                     "s");
    if (!sides.measure(repeats, [&] { return windowListing(paths, longestGap); },
                       [&] { return sequentialProbes(paths); }))
        return 1;
    sides.print(ratioGoal);
    QTextStream(stdout) << "longest time the list went unpainted while listing: " << longestGap << " ms (goal < "
                        << gapGoalMilliseconds << (longestGap < gapGoalMilliseconds ? ", met)" : ", NOT met)")
                        << Qt::endl;
    return sides.ratio() <= ratioGoal && longestGap < gapGoalMilliseconds ? 0 : 2;
}
