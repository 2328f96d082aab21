#include "settings/FolderRefusal.h"

#include "settings/Configuration.h"

#include <QFileInfo>

QString folderRefusal(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("Please select a folder.");
    const QFileInfo folder(name);
    // A path that outputFolder cannot hold whole would send the output somewhere else.
    const bool fits = name.size() < outputFolderCapacity;
    if (!fits || !folder.isDir() || !folder.isReadable() || !folder.isExecutable())
        return QStringLiteral("The folder '%1' isn't accessible.").arg(name);
    return {};
}
