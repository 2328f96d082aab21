#pragma once

#include "job/Job.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>

// A job as a JSON object:
//   {"version": 1, "source": "/clips/a.avi", "format": "mp3",
//    "video": {"codec": "H264", "encoder": "libx264", "frameWidth": "", "frameHeight": "",
//              "frameRate": "", "bitrate": "CRF 23"},
//    "audio": {"codec": "MP3", "encoder": "libmp3lame", "channels": "Stereo",
//              "sampleRate": "44100", "bitrate": "192"},
//    "outputFolder": "/converted", "outputSubfolder": "", "options": {}}
// "video" or "audio" left out (or null) is the codec "Default". Fields this program does
// not know, at any level, are kept and written back as they were.

inline constexpr int jobFormatVersion = 1;
// A document larger than this is no job of ours, whatever it holds.
inline constexpr qsizetype jobDocumentCapacity = 1 << 20;

QJsonObject jobToJson(const Job &job);
QByteArray jobToJsonText(const Job &job);

// The job, or why it cannot be one: a field of the wrong type, a format or codec the
// catalogue does not have, a text too long or one that could not have been typed, a
// version this program does not know.
struct JobReading
{
    std::optional<Job> job;
    QString refusal;
};

JobReading jobFromJson(const QJsonObject &object);
JobReading jobFromJsonText(QByteArrayView text);
