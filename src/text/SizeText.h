#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

// A file size as a user types it: a number, with or without a blank before its unit,
// "8MB", "7.5 MiB", "750kB", "750 KiB", "1GB". Decimal units count in thousands
// (1 MB = 1,000,000 bytes), binary ones in 1024s; a number alone counts in MB. None for
// anything else, or a size of no bytes.
std::optional<qint64> readSizeText(QStringView text);
