#pragma once

#include "settings/JobOptions.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// A job's options as a JSON object; a choice not made is left out:
//   {"namePattern": "{artist}/{album}/{track:02} {title}",
//    "loudness": {"integrated": -16, "truePeak": -1}, "targetSize": 8000000,
//    "start": "1:05", "end": "2:00", "crop": "auto"}
// Fields this program does not know are kept and written back as they were.
QJsonObject jobOptionsToJson(const JobOptions &options);

// The options, or why they cannot be (refusal names the field): a field of the wrong
// type, a number out of its range, a text too long or holding a null character.
std::optional<JobOptions> jobOptionsFromJson(const QJsonObject &object, QString &refusal);

// The window's options, kept in a file beside tmc.cfg. A file that is missing or cannot
// be read gives no options; a save replaces the file in one step and returns false when
// it could not.
QString jobOptionsPath(const QString &configPath);
JobOptions loadJobOptions(const QString &path);
bool saveJobOptions(const JobOptions &options, const QString &path);
