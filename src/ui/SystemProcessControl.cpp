/*
 * Ends the process through std::exit, which does not return to the caller.
 */
#include "ui/SystemProcessControl.h"

#include <cstdlib>

void SystemProcessControl::exitProcess(int exitCode)
{
    std::exit(exitCode);
}
