/*
 * Fills a combo box with presets followed by three actions, and carries out the entry picked. Each
 * entry holds an int as item data: from zero up it is an index into listed, below zero a
 * PresetAction, and onPicked tells the two apart by it. shownName remembers the preset on show, so
 * that showPreset can put the selection back after an action or a refused preset. Saving and
 * importing end in fill, which rebuilds listed and the entries together so that the indexes keep
 * matching.
 */
#include "ui/PresetChooser.h"

#include "job/PanelJob.h"
#include "job/PresetStore.h"
#include "settings/Configuration.h"
#include "ui/Desktop.h"
#include "ui/OptionPanel.h"

#include <QComboBox>
#include <QDir>

#include <array>

namespace {

// What an entry of the list does: a preset's place in the listed presets, or an action.
enum class PresetAction { Save = -1, Import = -2, Export = -3 };

struct ActionEntry
{
    PresetAction action;
    QStringView text;
};

constexpr std::array<ActionEntry, 3> actionEntries {{
    {PresetAction::Save, u"Save Preset..."},
    {PresetAction::Import, u"Import Presets..."},
    {PresetAction::Export, u"Export Preset..."},
}};

const QString savingTitle = QStringLiteral("Save Preset");
const QString importingTitle = QStringLiteral("Import Presets");
const QString exportingTitle = QStringLiteral("Export Preset");

} // namespace

PresetChooser::PresetChooser(QComboBox &list, QWidget &window, Configuration &configuration, OptionPanel &panel,
                             Desktop &desktop, QString folder)
    : list(list), window(window), configuration(configuration), panel(panel), desktop(desktop), folder(std::move(folder))
{
    list.setPlaceholderText(QStringLiteral("Choose a preset"));
}

void PresetChooser::fill()
{
    const PresetList found = allPresets(folder);
    listed = found.presets;
    list.clear();
    for (qsizetype index = 0; index < listed.size(); ++index) {
        // The user's presets stand apart from the built-in ones.
        if (index > 0 && listed[index - 1].builtIn != listed[index].builtIn)
            list.insertSeparator(list.count());
        list.addItem(listed[index].name, int(index));
    }
    list.insertSeparator(list.count());
    for (const ActionEntry &entry : actionEntries)
        list.addItem(entry.text.toString(), int(entry.action));
    list.setToolTip(found.skipped.isEmpty() ? QString()
                                            : QStringLiteral("Preset files passed over:\n") + found.skipped.join(u'\n'));
    // Rebuilding dropped the selection. A preset that is no longer listed leaves shownName empty.
    showPreset(shownName);
}

void PresetChooser::showPreset(const QString &name)
{
    // Position -1 selects nothing, which brings up the placeholder text.
    const int position = name.isEmpty() ? -1 : list.findText(name, Qt::MatchExactly);
    // name may be shownName itself, so it must not be read after this assignment.
    shownName = position < 0 ? QString() : name;
    list.setCurrentIndex(position);
}

void PresetChooser::onPicked(int position)
{
    // Positions are not indexes, because separators take places too. With two built-in presets and
    // one of the user's, the user's preset sits at position 3 but carries index 2, and the actions
    // at 5, 6 and 7 carry -1, -2 and -3.
    const int entry = list.itemData(position).toInt();
    switch (entry) {
    case int(PresetAction::Save):
        savePreset();
        return;
    case int(PresetAction::Import):
        importPresets();
        return;
    case int(PresetAction::Export):
        exportPreset();
        return;
    default:
        break;
    }
    if (entry < 0 || entry >= listed.size())
        return;
    const Preset &preset = listed[entry];
    if (!applyJob(preset.job, configuration)) {
        // The pick has already moved the selection, so the previous preset is shown again.
        showPreset(shownName);
        return;
    }
    panel.showChoices();
    showPreset(preset.name);
}

void PresetChooser::savePreset()
{
    // The list now shows the action entry; go back to the preset before the dialog opens.
    showPreset(shownName);
    const QString name = desktop.askText(&window, savingTitle, QStringLiteral("Name of the preset:")).trimmed();
    if (name.isEmpty())
        return;
    Preset preset {name, jobFromConfiguration(configuration), false};
    // The output folder is the window's, not the preset's.
    preset.job.outputFolder.clear();
    const QString failure = storePreset(preset, folder);
    if (!failure.isEmpty()) {
        desktop.showMessage(&window, savingTitle, failure, Desktop::MessageIcon::Warning);
        return;
    }
    // Set before fill, which selects the preset named here once it is listed.
    shownName = name;
    fill();
}

namespace {

const QString presetFilesFilter = QStringLiteral("Presets (*.json)");

} // namespace

void PresetChooser::importPresets()
{
    showPreset(shownName);
    QStringList refusals;
    for (const QString &path : desktop.chooseFilesToOpen(&window, importingTitle, {presetFilesFilter, QStringLiteral("All Files (*)")})) {
        // A refused file does not stop the others; the reasons are gathered for one message.
        const PresetReading reading = importPreset(path, folder);
        if (!reading.preset)
            refusals << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reading.refusal);
    }
    fill();
    if (!refusals.isEmpty()) {
        desktop.showMessage(&window, importingTitle, QStringLiteral("Not imported:\n") + refusals.join(u'\n'),
                            Desktop::MessageIcon::Warning);
    }
}

void PresetChooser::exportPreset()
{
    showPreset(shownName);
    const Preset *preset = findPreset(listed, shownName);
    if (shownName.isEmpty() || preset == nullptr) {
        desktop.showMessage(&window, exportingTitle, QStringLiteral("Choose the preset to export first."),
                            Desktop::MessageIcon::Information);
        return;
    }
    const QString path = desktop.chooseFileToSave(&window, exportingTitle, presetFileName(preset->name));
    if (path.isEmpty())
        return;
    // The leading :: reaches the free function, which the method of the same name hides.
    const QString failure = ::exportPreset(*preset, path);
    if (!failure.isEmpty())
        desktop.showMessage(&window, exportingTitle, failure, Desktop::MessageIcon::Warning);
}
