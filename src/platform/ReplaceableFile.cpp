#include "platform/ReplaceableFile.h"

#include <QFileInfo>

bool isReplaceableFile(const QString &path)
{
    const QFileInfo info(path);
    // exists() and isFile() follow links, isSymLink() does not: a dangling link exists
    // as a name only.
    if (info.isSymLink())
        return info.exists() && info.isFile();
    return !info.exists() || info.isFile();
}
