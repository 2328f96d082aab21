/*
 * Declares the ProcessControl that really ends the running process.
 */
#pragma once

#include "ui/ProcessControl.h"

class SystemProcessControl final : public ProcessControl
{
public:
    // std::exit.
    void exitProcess(int exitCode) override;
};
