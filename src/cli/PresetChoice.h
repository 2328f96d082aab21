#pragma once

#include "cli/CliOptions.h"
#include "job/PresetStore.h"
#include "settings/Configuration.h"

// The presets on the command line: where a conversion's choices start before the options
// change them, --list-presets and --save-preset.

struct StartingChoices
{
    Configuration configuration;
    // Why the request cannot start, naming the option; empty when it can.
    QString usageError;
};

// The first start's settings, or the window's last ones with --window-settings; then the
// preset given with --preset (a preset file when a file of that path exists, else a name
// of the list), or without --format and --window-settings the default built-in preset.
StartingChoices startingChoices(const CliRequest &request, const PresetList &presets);

// One preset a line: its name, its format's list entry, its codecs with their values and
// "built-in" or "user", parted by tabs.
QString presetListing(const QList<Preset> &presets);
