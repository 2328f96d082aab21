#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One file that registering writes.
struct EntryFile
{
    QString path;
    QString text;
    bool executable = false;
};

// The line every written file carries. Unregistering removes only files that hold it,
// so a file the user made under one of these names stays.
inline constexpr QStringView entryFileMark =
    u"# Installed by tavrinmc-menuext --register, removed by tavrinmc-menuext --unregister";

// The files that put the submenu into KDE Dolphin, GNOME Files and Nemo for the user
// whose data folder is given; their entries run the tool found at toolPath.
QList<EntryFile> entryFiles(const QString &dataFolder, const QString &toolPath);

// The folder made only to hold GNOME Files' submenu; it goes once it is empty.
QString scriptMenuFolder(const QString &dataFolder);
