#pragma once

#include "platform/ProcessControl.h"

class SystemProcessControl final : public ProcessControl
{
public:
    // Keeps serving queued events, but no user input, while the time passes: a worker
    // that hands a change of its row to the user-interface thread is not left waiting
    // when the process ends.
    void pause(std::chrono::milliseconds duration) override;

    // std::exit.
    void exitProcess(int exitCode) override;
};
