#pragma once

#include <QString>

// The user's base folders of the XDG layout. A variable that is unset, empty or not an
// absolute path counts as unset.

// $XDG_CONFIG_HOME, else ~/.config: where the configuration and the profile store live.
QString userConfigFolder();

// $XDG_DATA_HOME, else ~/.local/share: where file managers read their menus and scripts.
QString userDataFolder();

// $XDG_STATE_HOME, else ~/.local/state: where what the program was doing is kept.
QString userStateFolder();

// $XDG_CACHE_HOME, else ~/.cache: answers kept only to save time, which may be lost.
QString userCacheFolder();
