/*
 * Finds each base folder from its XDG variable or a fixed place below the home folder, reading the
 * environment at every call.
 */
#include "platform/UserFolders.h"

#include <QDir>

namespace {

QString xdgFolder(const char *variable, const QString &fallbackBelowHome)
{
    const QString folder = qEnvironmentVariable(variable);
    // "/data/cfg/" is taken and cleaned to "/data/cfg"; a relative "cfg" gives the fallback.
    if (!folder.isEmpty() && QDir::isAbsolutePath(folder))
        return QDir::cleanPath(folder);
    return QDir::homePath() + u'/' + fallbackBelowHome;
}

} // namespace

QString userConfigFolder()
{
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString userDataFolder()
{
    return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString userStateFolder()
{
    return xdgFolder("XDG_STATE_HOME", QStringLiteral(".local/state"));
}

QString userCacheFolder()
{
    return xdgFolder("XDG_CACHE_HOME", QStringLiteral(".cache"));
}
