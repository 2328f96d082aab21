#pragma once

#include <QStringList>

// tavrinmc-cli as a whole: reads the arguments, answers --help, --version and the
// listings, or converts (or with --dry-run shows) the files, and returns the exit status
// (ExitStatus.h). Needs the application object.
int runTerminalProgram(const QStringList &arguments);
