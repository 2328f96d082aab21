/*
 * Keeps presets as JSON files: it lists, reads, finds, stores, exports and imports them. Files are
 * read through readPresetFile, whether they come from the preset folder or from an import, and
 * written through writeFile, which replaces the contents in one step. Storing checks the name
 * first; exporting does not, so a built-in preset can be exported although its name is refused for
 * storing.
 */
#include "job/PresetStore.h"

#include "job/JobJson.h"
#include "platform/ReplaceableFile.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

PresetReading refused(const QString &refusal)
{
    return {std::nullopt, refusal};
}

bool needsEscape(QChar c, qsizetype position)
{
    // "%" is escaped because it marks the escapes: otherwise "a/b" and "a%2Fb" would both become
    // "a%2Fb.json". A dot matters only in front, where it would hide the file.
    return c == u'/' || c == u'%' || c.category() == QChar::Other_Control || (position == 0 && c == u'.');
}

QString writeFile(const QByteArray &bytes, const QString &path)
{
    if (const std::optional<QString> failure = replaceFileContents(path, bytes))
        return QStringLiteral("%1 cannot be written: %2").arg(path, *failure);
    return {};
}

} // namespace

QString presetFolder()
{
    return userDataFolder() + QStringLiteral("/TavrinMC/presets");
}

QString presetFileName(const QString &name)
{
    QString fileName;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (needsEscape(c, i))
            fileName += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QChar(u'0')).toUpper();
        else
            fileName += c;
    }
    return fileName + QStringLiteral(".json");
}

PresetReading readPresetFile(const QString &path)
{
    const QFileInfo info(path);
    // A folder, a device or a pipe is no preset, and reading a pipe could wait for ever.
    if (!info.isFile())
        return refused(QStringLiteral("It is no regular file."));
    if (info.size() > jobDocumentCapacity)
        return refused(QStringLiteral("It is larger than %1 bytes.").arg(jobDocumentCapacity));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("It cannot be read: %1").arg(file.errorString()));
    // The file may have grown since its size was asked, so the read has its own bound. The extra
    // byte tells a document over the limit from one that just fills it.
    return presetFromJsonText(file.read(jobDocumentCapacity + 1));
}

UserPresets loadUserPresets(const QString &folder)
{
    UserPresets loaded;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.json")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &file : files) {
        PresetReading reading = readPresetFile(file.filePath());
        const QString &name = reading.preset ? reading.preset->name : QString();
        // findPreset also matches in another case, so "film" is passed over once "Film" is loaded.
        // Files come in the order of their names, which decides the one that stays.
        if (reading.preset && findPreset(loaded.presets, name) != nullptr)
            reading = refused(QStringLiteral("Another file holds the preset \"%1\".").arg(name));
        if (reading.preset)
            loaded.presets.append(*reading.preset);
        else
            loaded.skipped.append(QStringLiteral("%1: %2").arg(file.fileName(), reading.refusal));
    }
    std::ranges::sort(loaded.presets, [](const Preset &a, const Preset &b) {
        return a.name.localeAwareCompare(b.name) < 0;
    });
    return loaded;
}

PresetList allPresets(const QString &folder)
{
    UserPresets users = loadUserPresets(folder);
    return {builtinPresetList() + users.presets, users.skipped};
}

const Preset *findPreset(const QList<Preset> &presets, const QString &name)
{
    const auto exact = std::ranges::find(presets, name, &Preset::name);
    if (exact != presets.end())
        return &*exact;
    const Preset *found = nullptr;
    for (const Preset &preset : presets) {
        if (preset.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // Two names that differ from the one asked for only in case leave no way to choose: "film"
        // finds nothing among "Film" and "FILM". The pointer returned points into the caller's
        // list and holds only while that list is unchanged.
        if (found != nullptr)
            return nullptr;
        found = &preset;
    }
    return found;
}

QString storePreset(const Preset &preset, const QString &folder)
{
    const QString refusal = presetNameRefusal(preset.name);
    if (!refusal.isEmpty())
        return refusal;
    if (!QDir().mkpath(folder))
        return QStringLiteral("The folder %1 cannot be made.").arg(folder);
    Preset stored = preset;
    stored.builtIn = false;
    return writeFile(presetToJsonText(stored), QDir(folder).filePath(presetFileName(preset.name)));
}

QString exportPreset(const Preset &preset, const QString &path)
{
    return writeFile(presetToJsonText(preset), path);
}

PresetReading importPreset(const QString &path, const QString &folder)
{
    PresetReading reading = readPresetFile(path);
    if (!reading.preset)
        return reading;
    // The name inside the document decides the file name, not the name of the imported file, and a
    // stored preset of that name is replaced.
    const QString failure = storePreset(*reading.preset, folder);
    if (!failure.isEmpty())
        return refused(failure);
    return reading;
}
