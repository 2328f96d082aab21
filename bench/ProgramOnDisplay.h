#pragma once

#include "XDisplay.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// A program started on the X display (the benchmark runs under xvfb-run) with a
// configuration folder of its own, and ended with SIGTERM when it goes. The display is
// the benchmark's one connection for all its programs: an X server without clients
// resets itself, and would drop a connection made meanwhile.
class ProgramOnDisplay
{
public:
    explicit ProgramOnDisplay(XDisplay &display);
    ~ProgramOnDisplay();
    ProgramOnDisplay(const ProgramOnDisplay &) = delete;
    ProgramOnDisplay &operator=(const ProgramOnDisplay &) = delete;

    // Where the program keeps its configuration ($XDG_CONFIG_HOME).
    QString configFolder() const;

    // Starts the program and waits until its window with that title is mapped; returns the
    // window and the seconds from the start to the map.
    std::optional<std::pair<xcb_window_t, double>> startAndWaitForWindow(const QString &program,
                                                                         const QStringList &arguments,
                                                                         const QByteArray &title);

    QString processId() const;

    XDisplay &display;

private:
    QTemporaryDir home;
    QProcess process;
};
