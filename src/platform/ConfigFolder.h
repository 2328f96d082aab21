#pragma once

#include <QString>

// The folder for the user's configuration files: $XDG_CONFIG_HOME, or ~/.config when
// that is unset, empty or not an absolute path.
QString userConfigFolder();
