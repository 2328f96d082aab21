/*
 * Waits in a nested event loop that a single-shot timer ends, and ends the process with std::exit.
 */
#include "platform/SystemProcessControl.h"

#include <QEventLoop>
#include <QTimer>

#include <cstdlib>

void SystemProcessControl::pause(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void SystemProcessControl::exitProcess(int exitCode)
{
    std::exit(exitCode);
}
