#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

// What a file holds, as the probe helper read it with libavformat. The same record
// travels over the helper's pipe as one line of JSON and is what `tavrinmc-cli --info
// --json` prints.

// Tags in the order the file gives them.
using MediaTags = QList<std::pair<QString, QString>>;

enum class MediaKind { Video, Audio, Subtitle, Data, Attachment };

struct MediaStream
{
    MediaKind kind = MediaKind::Data;
    QString codec;   // libavcodec's short name, "h264", "aac"; "none" when it knows none
    QString profile; // "High", "LC"; empty when the codec has none
    int width = 0;
    int height = 0;
    QString frameRate; // the average frame rate as a fraction, "30000/1001"; empty when unknown
    QString pixelFormat;
    int channels = 0;
    QString channelLayout; // "stereo", "5.1(side)"; empty when unspecified
    int sampleRate = 0;
    qint64 bitRate = 0; // bits per second, 0 when unknown
    QString language;   // its "language" tag
    QString title;      // its "title" tag
    bool isDefault = false;
    bool attachedPicture = false; // cover art
    MediaTags tags;

    bool operator==(const MediaStream &) const = default;
};

struct MediaChapter
{
    qint64 startMicroseconds = 0;
    qint64 endMicroseconds = 0;
    QString title;
    MediaTags tags;

    bool operator==(const MediaChapter &) const = default;
};

// How the examination of a file went.
enum class Examination {
    Examined,
    // libavformat found no container it can read ("failure" says what it answered).
    NotMedia,
    // The file is of a kind that is never read (a playlist, a protocol); "failure" says why.
    Refused,
    // The helper crashed, hung or could not start; "failure" says so.
    Failed,
};

struct MediaRecord
{
    QString path;
    Examination examination = Examination::Failed;
    QString failure; // in words, empty when examined
    // Exact, in microseconds; none when the container does not tell.
    std::optional<qint64> durationMicroseconds;
    QString container;     // the demuxer's name, "mov,mp4,m4a,3gp,3g2,mj2"
    QString containerName; // its long name, "QuickTime / MOV"
    qint64 bitRate = 0;
    QList<MediaStream> streams;
    QList<MediaChapter> chapters;
    MediaTags tags;
    // libavformat's own description of the file: the same lines as `ffmpeg -i` prints.
    QString dump;

    bool operator==(const MediaRecord &) const = default;
};

// A record of a file that could not be examined.
MediaRecord failedRecord(const QString &path, Examination examination, const QString &failure);

QString mediaKindName(MediaKind kind);

// Whether the file holds a sound track.
bool hasAudio(const MediaRecord &record);

// The duration as ffmpeg shows it, "01:02:03", rounded as ffmpeg rounds its hundredths
// away; empty when unknown.
QString durationClockText(const MediaRecord &record);

// From the first stream line of the dump to its end: what a row's details show.
QString streamLines(const MediaRecord &record);

// The record as JSON: "path", "duration" (seconds, null when unknown), "streams" (each
// with "kind" and "codec", the rest when known), "chapters", "tags", "container", and
// "error" when it could not be examined. Reading it back gives the same record.
QJsonObject mediaRecordToJson(const MediaRecord &record);
MediaRecord mediaRecordFromJson(const QJsonObject &json);
