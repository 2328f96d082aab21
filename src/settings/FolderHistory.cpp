/*
 * Keeps the folder chooser's history and view mode in a QSettings store handed in by the caller.
 * rememberFolder builds on rememberedFolders: it reads the usable entries, puts the new folder in
 * front and rewrites the whole group, so stale entries vanish with each save. Both open and close
 * the history group themselves and expect the store to have no group open, since the keys would
 * otherwise land below it.
 */
#include "settings/FolderHistory.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString historyGroup = QStringLiteral("FolderHistory");
const QString lastFolderKey = QStringLiteral("Folder");
const QString viewModeKey = QStringLiteral("XFolderDialog/ViewMode");

// "Folder0000", "Folder0001", ...
QString positionKey(int position)
{
    // Four digits, padded with zeros: position 7 gives "Folder0007".
    return lastFolderKey + QStringLiteral("%1").arg(position, 4, 10, QLatin1Char('0'));
}

// "/media/out/" and "/media/out" name the same folder and are kept once.
QString sameFolderForm(const QString &folder)
{
    return QDir::cleanPath(folder);
}

} // namespace

QStringList rememberedFolders(QSettings &store)
{
    QStringList folders;
    store.beginGroup(historyGroup);
    for (int position = 0; position < folderHistoryLimit; ++position) {
        const QString key = positionKey(position);
        // The keys are numbered without gaps, so the first missing one ends the history.
        if (!store.contains(key))
            break;
        const QString folder = sameFolderForm(store.value(key).toString());
        if (!folder.isEmpty() && QFileInfo(folder).isDir() && !folders.contains(folder))
            folders.append(folder);
    }
    store.endGroup();
    return folders;
}

void rememberFolder(QSettings &store, const QString &folder)
{
    // Must be read before the group is removed below, which would leave nothing to carry over.
    QStringList folders = rememberedFolders(store);
    const QString chosen = sameFolderForm(folder);
    // Finds the earlier entry by plain comparison, which works because both sides went through
    // sameFolderForm.
    folders.removeAll(chosen);
    folders.prepend(chosen);
    // Entries beyond the new end must not survive from a longer history.
    store.remove(historyGroup);
    store.beginGroup(historyGroup);
    // With 50 folders remembered and a new one in front there are 51, and the oldest is dropped.
    for (int position = 0; position < folders.size() && position < folderHistoryLimit; ++position)
        store.setValue(positionKey(position), folders[position]);
    // The removal above took this key along with the numbered ones, so it has to be written each
    // time.
    store.setValue(lastFolderKey, chosen);
    store.endGroup();
}

int rememberedViewMode(QSettings &store, int fallback)
{
    bool isNumber = false;
    // A missing value and a text that is no number both leave isNumber false.
    const int viewMode = store.value(viewModeKey).toInt(&isNumber);
    return isNumber ? viewMode : fallback;
}

void rememberViewMode(QSettings &store, int viewMode)
{
    store.setValue(viewModeKey, viewMode);
}
