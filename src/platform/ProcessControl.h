#pragma once

#include <chrono>

// How the main window waits while it closes and how it ends the process. The program
// uses SystemProcessControl; tests record the calls instead, so the test process lives on.
class ProcessControl
{
public:
    virtual ~ProcessControl() = default;

    // Lets the given time pass before the window goes on closing.
    virtual void pause(std::chrono::milliseconds duration) = 0;

    // Ends the process through the runtime's normal exit: exit handlers and static
    // destructors run, the windows are not destroyed. Returns only in tests.
    virtual void exitProcess(int exitCode) = 0;
};
