/*
 * Runs a child process on a shared X display, keeps its configuration and state in a temporary
 * folder, and times the appearance of its window. The environment is set in the constructor
 * because it must be in place before the process starts. The destructor ends the process before
 * the members, and with them the folder, are destroyed.
 */
#include "ProgramOnDisplay.h"

#include <QElapsedTimer>

using namespace std::chrono_literals;

ProgramOnDisplay::ProgramOnDisplay(XDisplay &display)
    : display(display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("XDG_CONFIG_HOME", configFolder());
    environment.insert("XDG_STATE_HOME", home.filePath("state"));
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
}

ProgramOnDisplay::~ProgramOnDisplay()
{
    process.terminate();
    // A process that outlasts SIGTERM by 10 seconds is killed, and the second wait lets it be
    // reaped.
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
}

QString ProgramOnDisplay::configFolder() const
{
    return home.filePath("config");
}

std::optional<std::pair<xcb_window_t, double>> ProgramOnDisplay::startAndWaitForWindow(const QString &program,
                                                                                       const QStringList &arguments,
                                                                                       const QByteArray &title)
{
    if (!display.isOpen())
        return std::nullopt;
    // Watching begins before the start, so that a window mapped quickly is not missed, and stays
    // outside the measured time.
    display.watchTopLevelMaps();
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    const std::optional<xcb_window_t> window = display.waitForMappedWindow(title, QDeadlineTimer(30s));
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (!window)
        return std::nullopt;
    return std::pair {*window, seconds};
}

QString ProgramOnDisplay::processId() const
{
    return QString::number(process.processId());
}
