/*
 * Computes the path afresh at each call; whether the folder exists is not checked.
 */
#include "platform/DataFolder.h"

#include <QDir>

QString userDataFolder()
{
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (!dataHome.isEmpty() && QDir::isAbsolutePath(dataHome))
        return QDir::cleanPath(dataHome);
    return QDir::homePath() + QStringLiteral("/.local/share");
}
