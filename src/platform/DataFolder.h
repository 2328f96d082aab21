#pragma once

#include <QString>

// The folder for the user's data files (menus, scripts and actions of file managers):
// $XDG_DATA_HOME, or ~/.local/share when that is unset, empty or not an absolute path.
QString userDataFolder();
