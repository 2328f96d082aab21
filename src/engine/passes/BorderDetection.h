#pragma once

#include "engine/command/CropFilter.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <QString>

#include <functional>
#include <optional>
#include <stop_token>

// Black borders, found by ffmpeg's cropdetect filter at a few points spread over the
// file, a few frames at each: a dark scene at one point does not count as a border, for
// the area kept is the one that holds the picture at every point.

// The points looked at, and the frames read at each.
inline constexpr int borderDetectionPoints = 5;
inline constexpr int borderDetectionFrames = 6;
// A few frames of a point take far less; a point that takes longer is not waited for.
inline constexpr qint64 borderPointMilliseconds = 30000;

// The area that holds the picture in every frame cropdetect reported in its output
// (its "crop=w:h:x:y" lines); none when it reported none.
std::optional<PictureArea> reportedPictureArea(QByteArrayView output);

// The smallest area that holds both.
PictureArea unitedArea(const PictureArea &a, const PictureArea &b);

// The area of the file's pictures without their black borders, from what capture returns
// for each point's arguments (which follow the converter program); none when none could
// be found.
std::optional<PictureArea> findPictureArea(const QString &inputPath, const QString &inputFormat,
                                           std::optional<qint64> durationMicroseconds,
                                           const std::function<QByteArray(const QStringList &arguments)> &capture);

// What the converter program prints for one point's arguments, within
// borderPointMilliseconds; empty when it cannot run. A stop request ends it at once.
QByteArray captureBorderPoint(const QStringList &arguments, std::stop_token stop = {});

// The same as findPictureArea, read with the converter program; none when none could be found (no video, no converter, a stop request, which
// ends the running child at once). durationMicroseconds: where the points lie; without
// it the file is read from its start. inputFormat: the demuxer the file was examined with,
// to which ffmpeg is held; empty leaves ffmpeg free.
std::optional<PictureArea> detectPictureArea(const QString &inputPath, std::optional<qint64> durationMicroseconds,
                                             std::stop_token stop = {}, const QString &inputFormat = {});
