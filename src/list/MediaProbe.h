#pragma once

#include "media/MediaRecord.h"

#include <QString>
#include <QStringView>

#include <stop_token>

// What a row shows of a file's record: how long it plays and its stream lines. Both texts
// are empty when the file has no duration, which makes it Unsupported.
struct ProbeResult
{
    QString durationText; // hours:minutes:seconds as ffmpeg prints it, without the hundredths
    QString mediaInfo;    // the stream lines, with their indentation and line ends
};

ProbeResult describeRecord(const MediaRecord &record);

// Reads the file with a probe helper of its own and waits for it (ProbeHelper.h).
ProbeResult probeMedia(const QString &path, std::stop_token stop = {});

// Whole seconds of a duration text such as "00:03:25".
quint32 durationToSeconds(QStringView durationText);
