/*
 * Builds the store's path anew from the user's config folder and the executable's name, and hands
 * the caller a QSettings object to own.
 */
#include "platform/ProfileStore.h"

#include "platform/UserFolders.h"

#include <QCoreApplication>
#include <QFileInfo>

QString programBaseName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString profileStorePath()
{
    return QStringLiteral("%1/%2/%3.ini").arg(userConfigFolder(), profileStoreRoot, programBaseName());
}

std::unique_ptr<QSettings> openProfileStore()
{
    return std::make_unique<QSettings>(profileStorePath(), QSettings::IniFormat);
}
