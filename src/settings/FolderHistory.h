#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// What the folder chooser remembers in the profile store between its runs:
//
//   [FolderHistory]  Folder0000, Folder0001, ...  the folders accepted earlier, newest first
//                    Folder                       the folder accepted last
//   [XFolderDialog]  ViewMode                     how its file list was shown
//
// The history holds at most folderHistoryLimit folders, each once, and only folders that
// still exist: one that has gone is neither offered nor written back.

inline constexpr int folderHistoryLimit = 50;

// The remembered folders that exist now, newest first, without repeats.
QStringList rememberedFolders(QSettings &store);

// Puts the folder at the top of the history (taking it out further down) and records it
// as the folder accepted last.
void rememberFolder(QSettings &store, const QString &folder);

// The stored view mode, or fallback when none is stored as a number.
int rememberedViewMode(QSettings &store, int fallback);
void rememberViewMode(QSettings &store, int viewMode);
