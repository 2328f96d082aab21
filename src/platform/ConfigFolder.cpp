/*
 * Looks the environment up at each call and neither checks for nor creates the folder.
 */
#include "platform/ConfigFolder.h"

#include <QDir>

QString userConfigFolder()
{
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!configHome.isEmpty() && QDir::isAbsolutePath(configHome))
        return QDir::cleanPath(configHome);
    return QDir::homePath() + QStringLiteral("/.config");
}
