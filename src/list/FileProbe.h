#pragma once

#include "list/ConversionRow.h"

#include <QString>

#include <stop_token>

class ProbeHelper;

// The row of a file that is added to the list: read by the probe helper, it is Ready when
// it is larger than 1 024 bytes and the helper finds its duration, Unsupported otherwise;
// a file that cannot be read, is refused or could not be examined says so in its error
// text. Runs the probe and waits for it.
ConversionRow probedRow(const QString &displayName, const QString &inputPath, ProbeHelper &helper,
                        std::stop_token stop = {});
// The same with a helper started for this file alone.
ConversionRow probedRow(const QString &displayName, const QString &inputPath, std::stop_token stop = {});

// The row of a file that is listed but refused without a probe: Unsupported, its error
// text the refusal.
ConversionRow refusedRow(const QString &displayName, const QString &inputPath, const QString &refusal);

// The name a file is listed under: the part of its path after the last "/".
QString displayNameOf(const QString &path);
