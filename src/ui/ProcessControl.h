#pragma once

// How the main window ends the process. The program uses SystemProcessControl; tests
// record the call instead, so the test process lives on.
class ProcessControl
{
public:
    virtual ~ProcessControl() = default;

    // Ends the process through the runtime's normal exit: exit handlers and static
    // destructors run, the windows are not destroyed. Returns only in tests.
    virtual void exitProcess(int exitCode) = 0;
};
