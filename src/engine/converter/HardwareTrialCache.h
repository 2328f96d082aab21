#pragma once

#include "engine/converter/HardwareVerdict.h"

#include <QStringList>

#include <optional>

// The hardware trials' verdicts are kept in the user's cache folder, valid for the
// converter program and the render nodes they were found with: a converter that is
// replaced (another path, size or time of change) or a device that comes or goes makes
// them be tried again.
struct HardwareTrialSetting
{
    QString converter; // the program's path, size and time of change
    QStringList renderNodes;
};

HardwareTrialSetting trialSetting(const QString &converterPath, const QStringList &renderNodes);

// $XDG_CACHE_HOME/TavrinMC/hardware-encoders.json
QString hardwareCachePath();

// The kept verdicts when they were found in this setting for exactly these encoders;
// none for a missing, unreadable, foreign or malformed file.
std::optional<HardwareVerdicts> readHardwareCache(const QString &path, const HardwareTrialSetting &setting,
                                                  const QStringList &encoders);

// Replaces the file whole, or leaves it as it was.
bool writeHardwareCache(const QString &path, const HardwareTrialSetting &setting, const HardwareVerdicts &verdicts);
