/*
 * Looks up a path's size, with an empty path counting as no entry.
 */
#include "list/FileSize.h"

#include <QFileInfo>

quint64 fileSize(const QString &path)
{
    const QFileInfo entry(path);
    if (path.isEmpty() || !entry.exists() || entry.isDir())
        return 0;
    return quint64(entry.size());
}
