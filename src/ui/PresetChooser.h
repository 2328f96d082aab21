#pragma once

#include "job/Preset.h"

#include <QList>
#include <QString>

class Desktop;
class OptionPanel;
class QComboBox;
class QWidget;
struct Configuration;

// The main window's "Preset" list: the built-in presets, the user's presets, then the
// entries that save the panel's choices as a preset, import preset files and export the
// preset shown. Choosing a preset sets the panel's choices to it (applyJob) and shows
// them; the list then shows the preset until another is chosen.
class PresetChooser
{
public:
    PresetChooser(QComboBox &list, QWidget &window, Configuration &configuration, OptionPanel &panel,
                  Desktop &desktop, QString folder);

    // Reads the user's presets again and lists them; files passed over are named in the
    // list's tooltip with the reason.
    void fill();

    // An entry of the list picked by the user.
    void onPicked(int position);

    // "Save Preset...": asks the name; a preset of that name is replaced.
    void savePreset();
    // "Import Presets...": each file chosen is read and stored, or named with the reason.
    void importPresets();
    // "Export Preset...": the preset shown, written to the file chosen.
    void exportPreset();

    const QList<Preset> &presets() const { return listed; }

private:
    void showPreset(const QString &name);

    QComboBox &list;
    QWidget &window;
    Configuration &configuration;
    OptionPanel &panel;
    Desktop &desktop;
    QString folder;
    QList<Preset> listed;
    // The name of the preset the list shows; empty for none.
    QString shownName;
};
