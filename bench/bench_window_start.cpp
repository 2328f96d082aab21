// How soon the main window shows: from starting tavrinmc to its window's map on the X
// display, against the same for a minimal Qt window, in turns, with the medians and
// their ratio (goal 1.5). tavrinmc starts as from the desktop's menu, without files, with
// a configuration folder of its own.
//
// Usage: xvfb-run -a bench_window_start [repeats, default 10]

#include "BenchSupport.h"
#include "ProgramOnDisplay.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

constexpr double goal = 1.5;

double secondsToWindow(XDisplay &display, const QString &program, const QByteArray &title)
{
    ProgramOnDisplay started(display);
    const auto shown = started.startAndWaitForWindow(program, {}, title);
    return shown ? shown->second : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int repeats = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10;
    XDisplay display;
    if (!display.isOpen()) {
        QTextStream(stderr) << "no X display: run the benchmark under xvfb-run" << Qt::endl;
        return 1;
    }
    SideBySide sides("start to window", "tavrinmc", "minimal Qt window", "s");
    if (!sides.measure(repeats, [&] { return secondsToWindow(display, TAVRINMC_PROGRAM, "Tavrin Media Converter v1.1"); },
                       [&] { return secondsToWindow(display, MINIMAL_WINDOW_PROGRAM, "Minimal Qt window"); }))
        return 1;
    sides.print(goal);
    return sides.ratio() <= goal ? 0 : 2;
}
