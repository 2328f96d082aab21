#pragma once

#include <QString>

// The folder of the running executable with its final "/", whatever the executable
// file is called. Files that ship beside the program are looked for there. Safe to
// call from any thread.
QString runningProgramFolder();

// The folder part of an executable's path, final "/" included.
QString programFolderOf(const QString &executablePath);
