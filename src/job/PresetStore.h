#pragma once

#include "job/Preset.h"

#include <QList>
#include <QString>
#include <QStringList>

// The user's presets: one JSON file per preset in <user data folder>/TavrinMC/presets/,
// named after the preset. A file that cannot be a preset is passed over with the reason,
// whatever it holds; nothing here ends the program or follows a file that is no regular one.

// $XDG_DATA_HOME/TavrinMC/presets (or ~/.local/share/TavrinMC/presets), as it is.
QString presetFolder();

// The preset's file name in its folder: the name itself, with "/", "%", a leading "." and
// control characters written as "%XX", then ".json". Different names give different files.
QString presetFileName(const QString &name);

struct UserPresets
{
    QList<Preset> presets; // ordered by name
    QStringList skipped;   // "<file>: <reason>", one per file passed over
};

// Every *.json file of the folder that holds a preset; none when the folder is missing.
// A second file of a name already taken is passed over.
UserPresets loadUserPresets(const QString &folder);

// The built-in presets, then the user's.
struct PresetList
{
    QList<Preset> presets;
    QStringList skipped;
};
PresetList allPresets(const QString &folder);

// The preset with that name exactly, else the only one with it in another case.
const Preset *findPreset(const QList<Preset> &presets, const QString &name);

// One file, read no further than a job can be long.
PresetReading readPresetFile(const QString &path);

// Writes the preset's file into the folder (made when missing) in one step, in place of
// an older one of the same name. Empty when it is stored, else why not.
QString storePreset(const Preset &preset, const QString &folder);

// Writes the preset to the path chosen, in one step. Empty when written, else why not.
QString exportPreset(const Preset &preset, const QString &path);

// Reads the file as a preset and stores it in the folder; the reading tells why not.
PresetReading importPreset(const QString &path, const QString &folder);
