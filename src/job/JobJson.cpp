/*
 * Writes a job as JSON and reads one back, checking it against the catalogue on the way. Reading
 * goes from text to document to object: jobFromJsonText checks size and syntax, jobFromJson the
 * version, the fields and the format, and readVideo and readAudio their stream's part. The first
 * step that fails ends the reading with a refusal text and no job. Fields outside the key lists
 * travel in unknownFields and form the base that writing starts from, so they survive a round
 * trip.
 */
#include "job/JobJson.h"

#include "catalogue/ChannelChoices.h"
#include "catalogue/CodecLookup.h"
#include "catalogue/OutputFormats.h"
#include "job/PanelJob.h"
#include "settings/Configuration.h"
#include "settings/JobFieldReader.h"
#include "settings/JobOptionsJson.h"

#include <QJsonDocument>

#include <initializer_list>

namespace {

// Longer paths than Linux takes cannot name a file.
constexpr qsizetype pathCapacity = 4096;
// Far more than any codec label or encoder text of the catalogue.
constexpr qsizetype codecTextCapacity = 128;

// Neither label nor encoder counts too: the stream's values alone, the encoder left to ffmpeg.
bool isCatalogueCodec(StreamKind kind, int formatIndex, const JobCodec &codec)
{
    // The JSON does not record whether the codec came from the format's own list or from the full
    // one, so a match in either will do.
    return codecPosition(codec, kind, formatIndex, false) || codecPosition(codec, kind, formatIndex, true);
}

// Reads the two texts only. Whether they name a codec is decided later by isCatalogueCodec, once
// the caller knows that the fields were read without a refusal.
JobCodec readCodec(JobFieldReader &fields)
{
    JobCodec codec;
    codec.label = fields.text(QLatin1StringView("codec"), codecTextCapacity);
    codec.encoder = fields.text(QLatin1StringView("encoder"), codecTextCapacity);
    return codec;
}

// These lists must name the fields that are read and written below. If "video" were missing from
// jobKeys, for instance, it would also be kept in unknownFields and be written back even after
// job.video had been cleared.
const std::initializer_list<QLatin1StringView> videoKeys {
    QLatin1StringView("codec"), QLatin1StringView("encoder"), QLatin1StringView("frameWidth"),
    QLatin1StringView("frameHeight"), QLatin1StringView("frameRate"), QLatin1StringView("bitrate")};
const std::initializer_list<QLatin1StringView> audioKeys {
    QLatin1StringView("codec"), QLatin1StringView("encoder"), QLatin1StringView("channels"),
    QLatin1StringView("sampleRate"), QLatin1StringView("bitrate")};
const std::initializer_list<QLatin1StringView> jobKeys {
    QLatin1StringView("version"), QLatin1StringView("source"), QLatin1StringView("format"),
    QLatin1StringView("video"), QLatin1StringView("audio"), QLatin1StringView("outputFolder"),
    QLatin1StringView("outputSubfolder"), QLatin1StringView("options")};

// Gives the choice, or nothing with the reason in refusal. The fields are read one after the other
// without a check between them; the reader remembers a failure, and ok() is asked at the end.
std::optional<VideoChoice> readVideo(const QJsonObject &object, int formatIndex, QString &refusal)
{
    JobFieldReader fields(object, QStringLiteral("video."));
    VideoChoice video;
    video.codec = readCodec(fields);
    video.frameWidth = fields.optionText(QLatin1StringView("frameWidth"));
    video.frameHeight = fields.optionText(QLatin1StringView("frameHeight"));
    video.frameRate = fields.optionText(QLatin1StringView("frameRate"));
    // Only this field is read with the extra flag; of the typed values it is the one that may also
    // be a quality level such as "CRF 23".
    video.bitrate = fields.optionText(QLatin1StringView("bitrate"), true);
    // The catalogue is asked only when the fields themselves were fine, so an earlier refusal,
    // such as a wrong type, keeps its own reason.
    if (fields.ok() && !isCatalogueCodec(StreamKind::Video, formatIndex, video.codec))
        fields.refuse(QLatin1StringView("codec"), QStringLiteral("names no video codec of the format"));
    refusal = fields.why();
    if (!fields.ok())
        return std::nullopt;
    video.unknownFields = withoutKnown(object, videoKeys);
    return video;
}

// Works as readVideo does, with the channels label as a further value that must be found in a
// list.
std::optional<AudioChoice> readAudio(const QJsonObject &object, int formatIndex, QString &refusal)
{
    JobFieldReader fields(object, QStringLiteral("audio."));
    AudioChoice audio;
    audio.codec = readCodec(fields);
    // When the field is left out, the "Default" that AudioChoice starts with stays in place.
    if (object.contains(QLatin1StringView("channels")))
        audio.channels = fields.text(QLatin1StringView("channels"), channelLabelCapacity);
    audio.sampleRate = fields.optionText(QLatin1StringView("sampleRate"));
    audio.bitrate = fields.optionText(QLatin1StringView("bitrate"));
    // The channels are checked before the codec, and the codec check is skipped after a refusal,
    // so a job with both wrong is told about the channels.
    if (fields.ok() && !findChannelChoice(audio.channels))
        fields.refuse(QLatin1StringView("channels"), QStringLiteral("names no choice of the \"Channels\" list"));
    if (fields.ok() && !isCatalogueCodec(StreamKind::Audio, formatIndex, audio.codec))
        fields.refuse(QLatin1StringView("codec"), QStringLiteral("names no audio codec of the format"));
    refusal = fields.why();
    if (!fields.ok())
        return std::nullopt;
    audio.unknownFields = withoutKnown(object, audioKeys);
    return audio;
}

JobReading refused(const QString &refusal)
{
    return {std::nullopt, refusal};
}

// Takes the stream's unknown fields by value as the base and puts the codec on top, so the job
// itself stays unchanged and a known key wins over an unknown one of the same name.
QJsonObject codecFields(QJsonObject object, const JobCodec &codec)
{
    object.insert(QLatin1StringView("codec"), codec.label);
    object.insert(QLatin1StringView("encoder"), codec.encoder);
    return object;
}

} // namespace

QJsonObject jobToJson(const Job &job)
{
    // Starting from the unknown fields and inserting the known ones afterwards lets the job's
    // current values win should a key occur in both.
    QJsonObject object = job.unknownFields;
    object.insert(QLatin1StringView("version"), jobFormatVersion);
    object.insert(QLatin1StringView("source"), job.sourcePath);
    object.insert(QLatin1StringView("format"), job.formatKey);
    // A stream without a choice gets no key at all, which jobFromJson reads back as none, the
    // codec "Default".
    if (job.video) {
        QJsonObject video = codecFields(job.video->unknownFields, job.video->codec);
        video.insert(QLatin1StringView("frameWidth"), job.video->frameWidth);
        video.insert(QLatin1StringView("frameHeight"), job.video->frameHeight);
        video.insert(QLatin1StringView("frameRate"), job.video->frameRate);
        video.insert(QLatin1StringView("bitrate"), job.video->bitrate);
        object.insert(QLatin1StringView("video"), video);
    }
    if (job.audio) {
        QJsonObject audio = codecFields(job.audio->unknownFields, job.audio->codec);
        audio.insert(QLatin1StringView("channels"), job.audio->channels);
        audio.insert(QLatin1StringView("sampleRate"), job.audio->sampleRate);
        audio.insert(QLatin1StringView("bitrate"), job.audio->bitrate);
        object.insert(QLatin1StringView("audio"), audio);
    }
    object.insert(QLatin1StringView("outputFolder"), job.outputFolder);
    object.insert(QLatin1StringView("outputSubfolder"), job.outputSubfolder);
    object.insert(QLatin1StringView("options"), jobOptionsToJson(job.options));
    return object;
}

QByteArray jobToJsonText(const Job &job)
{
    return QJsonDocument(jobToJson(job)).toJson(QJsonDocument::Indented);
}

JobReading jobFromJson(const QJsonObject &object)
{
    const QJsonValue version = object.value(QLatin1StringView("version"));
    // toInt() gives 0 for a number that is not whole or does not fit an int, so 1.5 fails the
    // comparison (1.5 against 0), while 1.0 passes as 1. A version of 0 passes the comparison and
    // is stopped by the last test.
    if (!version.isDouble() || version.toDouble() != double(version.toInt()) || version.toInt() < 1)
        return refused(QStringLiteral("The job has no version number."));
    // Tested before any other field is read, so that a job from a newer program is refused for its
    // version and not for a field whose form has changed since.
    if (version.toInt() > jobFormatVersion)
        return refused(QStringLiteral("The job was written by a newer version of the program (job version %1).")
                           .arg(version.toInt()));

    JobFieldReader fields(object, {});
    Job job;
    job.sourcePath = fields.text(QLatin1StringView("source"), pathCapacity);
    job.formatKey = fields.text(QLatin1StringView("format"), formatKeyCapacity);
    job.outputFolder = fields.text(QLatin1StringView("outputFolder"), outputFolderCapacity);
    job.outputSubfolder = fields.text(QLatin1StringView("outputSubfolder"), pathCapacity);
    const std::optional<QJsonObject> video = fields.child(QLatin1StringView("video"));
    const std::optional<QJsonObject> audio = fields.child(QLatin1StringView("audio"));
    const std::optional<QJsonObject> options = fields.child(QLatin1StringView("options"));
    if (!fields.ok())
        return refused(fields.why());
    // The format has to be found before the streams are read, because their codecs are looked up
    // in the lists of that format.
    const std::optional<int> formatIndex = findFormatByKey(job.formatKey);
    if (!formatIndex)
        return refused(QStringLiteral("The job's format \"%1\" is not one this program knows.").arg(job.formatKey));

    QString refusal;
    // The assignment inside the condition is intended: a missing object skips it and leaves
    // job.video empty, while an object that is present must yield a choice or the whole job is
    // refused.
    if (video && !(job.video = readVideo(*video, *formatIndex, refusal)))
        return refused(refusal);
    if (audio && !(job.audio = readAudio(*audio, *formatIndex, refusal)))
        return refused(refusal);
    // Without "options" the job keeps the values of a default JobOptions.
    if (options) {
        const std::optional<JobOptions> read = jobOptionsFromJson(*options, refusal);
        if (!read)
            return refused(refusal);
        job.options = *read;
    }
    job.unknownFields = withoutKnown(object, jobKeys);
    return {job, {}};
}

JobReading jobFromJsonText(QByteArrayView text)
{
    // Checked before the text is copied and parsed, so an oversized document costs neither.
    // Exactly 1048576 bytes are still accepted. Callers of jobFromJson do not pass this limit.
    if (text.size() > jobDocumentCapacity)
        return refused(QStringLiteral("The job is larger than %1 bytes.").arg(jobDocumentCapacity));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toByteArray(), &error);
    // A null document means that parsing failed, and only then does error hold a reason to show.
    // Valid JSON of another kind, such as "[]", gets past this and is refused by the next test.
    if (document.isNull())
        return refused(QStringLiteral("The job is no JSON: %1.").arg(error.errorString()));
    if (!document.isObject())
        return refused(QStringLiteral("The job is no JSON object."));
    return jobFromJson(document.object());
}
