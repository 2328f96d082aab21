#pragma once

#include <QString>
#include <QStringList>

// Writes the file-manager entries for the user whose data folder is given, replacing
// earlier ones; their entries run the tool found at toolPath. Every file is tried; gives
// one line in words per file that could not be written, naming it and saying why. A file
// manager that is not installed finds its entries once it is.
QStringList registerEntries(const QString &dataFolder, const QString &toolPath);

// Removes what registerEntries wrote: the files that carry entryFileMark and the
// scripts' submenu folder once it is empty. The file managers' own folders stay, since
// they may be watching them. False when a file of ours could not be removed.
bool unregisterEntries(const QString &dataFolder);
