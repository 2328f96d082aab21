#pragma once

#include <QSettings>
#include <QString>

#include <memory>

// The per-user profile store: remembered values that are not worth a place in tmc.cfg
// (only the folder chooser keeps any). An INI file named after the running executable,
// <user config folder>/Local AppWizard-Generated Applications/<base name>.ini, found anew
// at every opening so that it follows XDG_CONFIG_HOME.

inline const QString profileStoreRoot = QStringLiteral("Local AppWizard-Generated Applications");

// The executable's file name up to its last dot: "tavrinmc" for the program.
QString programBaseName();

QString profileStorePath();

// The store, open for reading and writing; changes reach the file at the latest when the
// object is destroyed. A store that cannot be written loses its changes silently.
std::unique_ptr<QSettings> openProfileStore();
