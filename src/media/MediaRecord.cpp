/*
 * Converts media records to JSON and back, and derives from a record its clock text, its stream
 * lines and whether it has sound. Writer and reader are built in pairs for streams, chapters and
 * tags, and each pair has to agree on its keys. Most unknown values are left out when writing, and
 * the reader's defaults for missing keys restore them as empty or zero. Times are microseconds in
 * the record and seconds in the JSON.
 */
#include "media/MediaRecord.h"

#include <algorithm>

#include <QJsonArray>

#include <array>
#include <cmath>

namespace {

constexpr qint64 microsecondsPerSecond = 1'000'000;

// Holds the enum value as an int, so that the same two lookups serve both the media kinds and the
// examinations.
struct NamedEntry
{
    QStringView name;
    int value;
};

constexpr std::array mediaKinds {
    NamedEntry {u"video", int(MediaKind::Video)},         NamedEntry {u"audio", int(MediaKind::Audio)},
    NamedEntry {u"subtitle", int(MediaKind::Subtitle)},   NamedEntry {u"data", int(MediaKind::Data)},
    NamedEntry {u"attachment", int(MediaKind::Attachment)},
};

constexpr std::array examinations {
    NamedEntry {u"examined", int(Examination::Examined)},
    NamedEntry {u"not media", int(Examination::NotMedia)},
    NamedEntry {u"refused", int(Examination::Refused)},
    NamedEntry {u"failed", int(Examination::Failed)},
};

// A value without an entry gives an empty name.
template <std::size_t count>
QString nameOf(const std::array<NamedEntry, count> &table, int value)
{
    for (const NamedEntry &entry : table)
        if (entry.value == value)
            return entry.name.toString();
    return {};
}

// The name has to match exactly, case included; the caller chooses what an unknown one becomes.
template <std::size_t count>
int valueOf(const std::array<NamedEntry, count> &table, const QString &name, int otherwise)
{
    for (const NamedEntry &entry : table)
        if (entry.name == name)
            return entry.value;
    return otherwise;
}

// Only what is known is written, so that a line stays short.
void putText(QJsonObject &json, QLatin1StringView key, const QString &text)
{
    if (!text.isEmpty())
        json.insert(key, text);
}

// Zero stands for "unknown" in the fields written this way, and a missing key reads back as 0.
void putNumber(QJsonObject &json, QLatin1StringView key, qint64 number)
{
    if (number != 0)
        json.insert(key, number);
}

QJsonObject tagsToJson(const MediaTags &tags)
{
    QJsonObject json;
    for (const auto &[key, value] : tags)
        json.insert(key, value);
    return json;
}

// A tag whose value is not a text is kept with an empty value.
MediaTags tagsFromJson(const QJsonObject &json)
{
    MediaTags tags;
    for (auto tag = json.begin(); tag != json.end(); ++tag)
        tags.append({tag.key(), tag.value().toString()});
    return tags;
}

double secondsOf(qint64 microseconds)
{
    return double(microseconds) / microsecondsPerSecond;
}

// Rounds to the nearest microsecond instead of cutting, because a product of doubles may land just
// below the whole number meant. 65.25 gives 65250000; a missing or non-numeric value gives 0.
qint64 microsecondsOf(const QJsonValue &seconds)
{
    return qint64(std::llround(seconds.toDouble() * microsecondsPerSecond));
}

// Kind, codec and the two flags are written even when empty or false; the other fields only when
// they hold something.
QJsonObject streamToJson(const MediaStream &stream)
{
    QJsonObject json {{QLatin1StringView("kind"), mediaKindName(stream.kind)},
                      {QLatin1StringView("codec"), stream.codec}};
    putText(json, QLatin1StringView("profile"), stream.profile);
    putNumber(json, QLatin1StringView("width"), stream.width);
    putNumber(json, QLatin1StringView("height"), stream.height);
    putText(json, QLatin1StringView("frame_rate"), stream.frameRate);
    putText(json, QLatin1StringView("pixel_format"), stream.pixelFormat);
    putNumber(json, QLatin1StringView("channels"), stream.channels);
    putText(json, QLatin1StringView("channel_layout"), stream.channelLayout);
    putNumber(json, QLatin1StringView("sample_rate"), stream.sampleRate);
    putNumber(json, QLatin1StringView("bit_rate"), stream.bitRate);
    putText(json, QLatin1StringView("language"), stream.language);
    putText(json, QLatin1StringView("title"), stream.title);
    json.insert(QLatin1StringView("default"), stream.isDefault);
    json.insert(QLatin1StringView("attached_picture"), stream.attachedPicture);
    if (!stream.tags.isEmpty())
        json.insert(QLatin1StringView("tags"), tagsToJson(stream.tags));
    return json;
}

MediaStream streamFromJson(const QJsonObject &json)
{
    MediaStream stream;
    // A kind this table does not know becomes Data, the same as a stream's default, rather than
    // failing the whole record.
    stream.kind = MediaKind(valueOf(mediaKinds, json.value(QLatin1StringView("kind")).toString(), int(MediaKind::Data)));
    stream.codec = json.value(QLatin1StringView("codec")).toString();
    stream.profile = json.value(QLatin1StringView("profile")).toString();
    stream.width = json.value(QLatin1StringView("width")).toInt();
    stream.height = json.value(QLatin1StringView("height")).toInt();
    stream.frameRate = json.value(QLatin1StringView("frame_rate")).toString();
    stream.pixelFormat = json.value(QLatin1StringView("pixel_format")).toString();
    stream.channels = json.value(QLatin1StringView("channels")).toInt();
    stream.channelLayout = json.value(QLatin1StringView("channel_layout")).toString();
    stream.sampleRate = json.value(QLatin1StringView("sample_rate")).toInt();
    // Read as a 64-bit number, as the field is one; toInt would give 0 for a rate beyond the range
    // of int.
    stream.bitRate = json.value(QLatin1StringView("bit_rate")).toInteger();
    stream.language = json.value(QLatin1StringView("language")).toString();
    stream.title = json.value(QLatin1StringView("title")).toString();
    stream.isDefault = json.value(QLatin1StringView("default")).toBool();
    stream.attachedPicture = json.value(QLatin1StringView("attached_picture")).toBool();
    stream.tags = tagsFromJson(json.value(QLatin1StringView("tags")).toObject());
    return stream;
}

QJsonObject chapterToJson(const MediaChapter &chapter)
{
    // Start and end bypass putNumber, since 0 is a real position here: a first chapter usually
    // starts there.
    QJsonObject json {{QLatin1StringView("start"), secondsOf(chapter.startMicroseconds)},
                      {QLatin1StringView("end"), secondsOf(chapter.endMicroseconds)}};
    putText(json, QLatin1StringView("title"), chapter.title);
    if (!chapter.tags.isEmpty())
        json.insert(QLatin1StringView("tags"), tagsToJson(chapter.tags));
    return json;
}

MediaChapter chapterFromJson(const QJsonObject &json)
{
    // The values are matched to MediaChapter's fields by position, so their order has to follow
    // its declaration.
    return {microsecondsOf(json.value(QLatin1StringView("start"))),
            microsecondsOf(json.value(QLatin1StringView("end"))), json.value(QLatin1StringView("title")).toString(),
            tagsFromJson(json.value(QLatin1StringView("tags")).toObject())};
}

} // namespace

// The other fields keep their defaults: no duration, no streams and no dump.
MediaRecord failedRecord(const QString &path, Examination examination, const QString &failure)
{
    MediaRecord record;
    record.path = path;
    record.examination = examination;
    record.failure = failure;
    return record;
}

QString mediaKindName(MediaKind kind)
{
    return nameOf(mediaKinds, int(kind));
}

QString durationClockText(const MediaRecord &record)
{
    if (!record.durationMicroseconds)
        return {};
    // ffmpeg adds half a hundredth before it cuts the duration to hundredths.
    const qint64 seconds = (*record.durationMicroseconds + 5000) / microsecondsPerSecond;
    // Each part is padded to at least two digits, and hours are not wrapped into days. A duration
    // of 59996000 microseconds becomes 60001000 with the half hundredth, so 60 seconds and
    // "00:01:00"; 59994000 stays at "00:00:59". 360000 seconds give "100:00:00".
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// A match counts only if nothing but spaces stands between it and the start of its line. In "title
// : Stream #9" the walk back stops at the colon, so the search goes on one character later; in a
// line "  Stream #0:0" it reaches the line's start, and the result begins there, indentation
// included.
QString streamLines(const MediaRecord &record)
{
    for (qsizetype at = record.dump.indexOf(u"Stream #"); at >= 0; at = record.dump.indexOf(u"Stream #", at + 1)) {
        qsizetype lineStart = at;
        while (lineStart > 0 && record.dump[lineStart - 1] == u' ')
            --lineStart;
        if (lineStart == 0 || record.dump[lineStart - 1] == u'\n')
            return record.dump.sliced(lineStart);
    }
    return {};
}

QJsonObject mediaRecordToJson(const MediaRecord &record)
{
    QJsonObject json {{QLatin1StringView("path"), record.path}};
    // The key is written even without a duration, as null, which keeps an unknown duration apart
    // from one of 0 seconds.
    json.insert(QLatin1StringView("duration"),
                record.durationMicroseconds ? QJsonValue(secondsOf(*record.durationMicroseconds)) : QJsonValue());
    QJsonArray streams;
    for (const MediaStream &stream : record.streams)
        streams.append(streamToJson(stream));
    json.insert(QLatin1StringView("streams"), streams);
    // The "error" key goes in even if the failure text is empty, because its presence is what
    // tells the reader that the examination did not succeed.
    if (record.examination != Examination::Examined) {
        json.insert(QLatin1StringView("examination"), nameOf(examinations, int(record.examination)));
        json.insert(QLatin1StringView("error"), record.failure);
    }
    putText(json, QLatin1StringView("container"), record.container);
    putText(json, QLatin1StringView("container_name"), record.containerName);
    putNumber(json, QLatin1StringView("bit_rate"), record.bitRate);
    QJsonArray chapters;
    for (const MediaChapter &chapter : record.chapters)
        chapters.append(chapterToJson(chapter));
    json.insert(QLatin1StringView("chapters"), chapters);
    json.insert(QLatin1StringView("tags"), tagsToJson(record.tags));
    putText(json, QLatin1StringView("dump"), record.dump);
    return json;
}

MediaRecord mediaRecordFromJson(const QJsonObject &json)
{
    MediaRecord record;
    record.path = json.value(QLatin1StringView("path")).toString();
    // Without "error" the record counts as examined, whatever "examination" says. With it, a
    // missing or unknown name becomes Failed.
    record.examination = json.contains(QLatin1StringView("error"))
                             ? Examination(valueOf(examinations, json.value(QLatin1StringView("examination")).toString(),
                                                   int(Examination::Failed)))
                             : Examination::Examined;
    record.failure = json.value(QLatin1StringView("error")).toString();
    const QJsonValue duration = json.value(QLatin1StringView("duration"));
    // Null and missing both leave the duration unset; a number, 0 included, sets it.
    if (duration.isDouble())
        record.durationMicroseconds = microsecondsOf(duration);
    // An entry that is no object is not skipped: it becomes a Data stream with empty fields, so
    // the number of streams stays as written.
    for (const QJsonValue stream : json.value(QLatin1StringView("streams")).toArray())
        record.streams.append(streamFromJson(stream.toObject()));
    record.container = json.value(QLatin1StringView("container")).toString();
    record.containerName = json.value(QLatin1StringView("container_name")).toString();
    record.bitRate = json.value(QLatin1StringView("bit_rate")).toInteger();
    for (const QJsonValue chapter : json.value(QLatin1StringView("chapters")).toArray())
        record.chapters.append(chapterFromJson(chapter.toObject()));
    record.tags = tagsFromJson(json.value(QLatin1StringView("tags")).toObject());
    record.dump = json.value(QLatin1StringView("dump")).toString();
    return record;
}

// A record without streams, such as one from failedRecord, gives false.
bool hasAudio(const MediaRecord &record)
{
    return std::ranges::any_of(record.streams, [](const MediaStream &stream) { return stream.kind == MediaKind::Audio; });
}
