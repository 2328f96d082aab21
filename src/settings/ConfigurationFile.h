#pragma once

#include "settings/Configuration.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// tmc.cfg is the byte image of Configuration: the sixteen fields one after another,
// integers as 32-bit little-endian, texts as NUL-terminated UTF-16LE in buffers of
// their full capacity. No header, no checksum.
inline constexpr qsizetype configurationFileSize = 2324;

QByteArray encodeConfiguration(const Configuration &configuration);

// Fields the bytes do not wholly hold keep their defaults; a text without a terminator
// in its buffer is cut to its capacity; the result is brought within bounds.
Configuration decodeConfiguration(QByteArrayView bytes);

// <user config folder>/TavrinMC/tmc.cfg, as it is: nothing is created.
QString configurationPath();

// The same, with its folder created when it is missing;
// a failure to create it shows later as a save that silently does not happen.
QString prepareConfigurationPath();

// A file that cannot be read, or anything but a regular file, gives the defaults.
Configuration loadConfiguration(const QString &configPath);

// Writes a complete new file and puts it in place of the old one in one step, so a
// failure, a full disk included, leaves the old file as it was. Anything at configPath but
// a regular file or a link to one is left alone and the save fails. Returns false on failure.
bool saveConfiguration(const Configuration &configuration, const QString &configPath);
