#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>
#include <utility>

// Progress and a count on the program's entry in the taskbar or dock, through the
// com.canonical.Unity.LauncherEntry signal of the session bus, which taskbars and docks
// read. Signals wait for no one; without a session bus nothing shows.
class LauncherEntry
{
public:
    // desktopEntry: the file name of the program's desktop entry ("tavrinmc.desktop").
    explicit LauncherEntry(const QString &desktopEntry);
    // Clears what is shown: the entry outlives the program.
    ~LauncherEntry();
    LauncherEntry(const LauncherEntry &) = delete;
    LauncherEntry &operator=(const LauncherEntry &) = delete;

    // progress from 0 to 1. Only what the user would see change is sent.
    void show(double progress, int count);
    void clear();

private:
    void update(const QVariantMap &properties);

    QString applicationUri;
    std::optional<std::pair<int, int>> shown; // the percent and count sent last
};
