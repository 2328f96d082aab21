#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <stop_token>

// What ffmpeg tells about a file when it is given the file alone: how long it plays and
// its stream lines. Both texts are empty when the file cannot be described.
struct ProbeResult
{
    QString durationText; // hours:minutes:seconds as printed, without the hundredths
    QString mediaInfo;    // the stream lines, with their indentation and line ends
};

// Runs ffmpeg on the file and waits for it: at most half a minute, or until the stop is
// requested. ffmpeg describes a file in moments; one that takes longer (a stalled network
// folder, say) is left undescribed rather than holding its row up for ever.
ProbeResult probeMedia(const QString &path, std::stop_token stop = {});

// Picks the two texts out of what ffmpeg printed:
// - the duration follows the first "Duration: " up to the next full stop, which must lie
//   at most 10 characters further ("N/A" has none, so such a file has no duration);
// - the media information runs from the start of the first line whose text, after its
//   leading blanks, begins "Stream #", up to the complaint "At least ..." that ends
//   ffmpeg's output. Without a duration there is no media information either.
ProbeResult analyseProbeOutput(QByteArrayView output);

// Whether the stream lines name a sound track ("  Stream #0:1: Audio: mp2, ...").
bool describesAudio(QStringView mediaInfo);

// Whole seconds of a duration text such as "00:03:25".
quint32 durationToSeconds(QStringView durationText);
