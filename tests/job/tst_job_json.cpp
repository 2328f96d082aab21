// A job read back from its JSON is the job written; unknown fields survive the trip; a
// document that is no job of ours is refused with a reason.

#include "catalogue/CodecLookup.h"
#include "catalogue/OutputFormats.h"
#include "job/JobJson.h"
#include "job/PanelJob.h"
#include "settings/Configuration.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// The panel's choices for the format: its codecs and values as the panel preselects them.
Configuration preselected(int formatIndex, bool showAll = false)
{
    // The order matters: preselectedValues() is given the configuration itself, so the format, the
    // mode and both codec positions have to be in place before it is called. Its results are then
    // copied back into the same object.
    Configuration c;
    c.outputFolder = QStringLiteral("/converted");
    c.showAll = showAll ? 1 : 0;
    c.formatIndex = formatIndex;
    c.videoCodecIndex = preselectedCodecPosition(StreamKind::Video, formatIndex, showAll);
    c.audioCodecIndex = preselectedCodecPosition(StreamKind::Audio, formatIndex, showAll);
    const PreselectedValues values = preselectedValues(c);
    setFrameSize(c, values.frameSize);
    c.frameRate = values.frameRate;
    c.videoBitrate = values.videoBitrate;
    c.sampleRate = values.sampleRate;
    c.audioBitrate = values.audioBitrate;
    c.channelsIndex = values.channelsIndex;
    return c;
}

Job readBack(const Job &job)
{
    // A refused document gives a default Job, which makes the caller's comparison fail, and the
    // warning puts the reason in the test log.
    const JobReading reading = jobFromJsonText(jobToJsonText(job));
    if (!reading.job)
        qWarning() << reading.refusal;
    return reading.job.value_or(Job {});
}

// A valid MP3 job as text, with one field replaced (or removed, for an undefined value).
QByteArray mp3JobWith(const QString &path, const QJsonValue &value)
{
    // The starting document is one the reader accepts, so a refusal in the table below comes from
    // the one replaced field.
    Job job = jobFromConfiguration(preselected(*findFormatByKey(u"mp3")));
    job.sourcePath = QStringLiteral("/clips/a.avi");
    QJsonObject object = jobToJson(job);
    // A path has one or two parts: "version" is a field of the job, "audio.codec" one inside its
    // "audio" object. Deeper paths are not handled, as parts after the second would be ignored.
    const QStringList parts = path.split(u'.');
    if (parts.size() == 1) {
        if (value.isUndefined())
            object.remove(path);
        else
            object.insert(path, value);
    } else {
        // toObject() returns a copy, so the changed inner object has to be inserted again. Where
        // the outer field is absent the copy is empty, and the insertion creates it.
        QJsonObject inner = object.value(parts[0]).toObject();
        inner.insert(parts[1], value);
        object.insert(parts[0], inner);
    }
    return QJsonDocument(object).toJson();
}

} // namespace

// The tests go from a Configuration to a Job by jobFromConfiguration(), then to text and back by
// readBack(). The refusal table takes the other road: mp3JobWith() damages one field of a good
// document, and the reader has to name that field or its fault.
class JobJsonTest : public QObject
{
    Q_OBJECT

private slots:
    // Every format's preselection, in both modes, and every codec of the whole lists.
    void everyPanelJobRoundTrips()
    {
        for (int formatIndex = 0; formatIndex < outputFormatCount; ++formatIndex) {
            for (bool showAll : {false, true}) {
                Job job = jobFromConfiguration(preselected(formatIndex, showAll));
                // The quotation marks have to be escaped in the JSON text and restored by the
                // reader, and the subfolder carries a slash and a blank.
                job.sourcePath = QStringLiteral("/clips/some \"clip\".avi");
                job.outputSubfolder = QStringLiteral("holiday/day 1");
                QCOMPARE(readBack(job), job);
            }
        }
        for (StreamKind kind : {StreamKind::Video, StreamKind::Audio}) {
            // Position 0 is left out because it stands for the default codec, which writes no
            // stream at all. defaultCodecsLeaveTheirStreamOut() covers it.
            for (int position = 1; position < codecListSize(kind, 0, true); ++position) {
                Configuration c = preselected(0, true);
                (kind == StreamKind::Video ? c.videoCodecIndex : c.audioCodecIndex) = position;
                const Job job = jobFromConfiguration(c);
                QCOMPARE(readBack(job), job);
            }
        }
    }

    void keysNameTheFormat()
    {
        const Job job = jobFromConfiguration(preselected(*findFormatByKey(u"mkv")));
        QCOMPARE(jobToJson(job).value("format").toString(), "mkv");
        QCOMPARE(jobToJson(job).value("version").toInt(), jobFormatVersion);
        QVERIFY(job.video && job.audio);
        // Position 1 is the codec expected to be preselected for this format. Changing the order
        // of its codec list would break this line.
        QCOMPARE(job.video->codec.label, codecLabel(StreamKind::Video, *findFormatByKey(u"mkv"), false, 1));
    }

    void defaultCodecsLeaveTheirStreamOut()
    {
        Configuration c = preselected(*findFormatByKey(u"avi"));
        // With position 0 for both streams the job holds neither, and the text has no "video"
        // field rather than an empty one. Reading it back must not invent a stream.
        c.videoCodecIndex = 0;
        c.audioCodecIndex = 0;
        const Job job = jobFromConfiguration(c);
        QVERIFY(!job.video && !job.audio);
        QVERIFY(!jobToJson(job).contains("video"));
        QCOMPARE(readBack(job), job);
    }

    void unknownFieldsSurvive()
    {
        // Foreign fields go in at three levels: the job, its audio stream and its options. Each
        // level has to carry its own unknown fields, or the comparison of the whole object at the
        // end fails.
        QJsonObject object = jobToJson(jobFromConfiguration(preselected(*findFormatByKey(u"mp3"))));
        object.insert("comment", "kept");
        object.insert("later", QJsonArray {1, 2, 3});
        QJsonObject audio = object.value("audio").toObject();
        audio.insert("loudness", -23);
        object.insert("audio", audio);
        // This replaces the options the writer made with an object whose single field, "trim", the
        // reader does not know. The options' own fields for cutting are separate ones, such as
        // "start".
        object.insert("options", QJsonObject {{"trim", QJsonObject {{"start", 1.5}}}});

        const JobReading reading = jobFromJson(object);
        QVERIFY2(reading.job, qPrintable(reading.refusal));
        QCOMPARE(jobToJson(*reading.job), object);
    }

    void everyOptionRoundTrips()
    {
        Job job = jobFromConfiguration(preselected(*findFormatByKey(u"mp4-h264")));
        job.options.namePattern = QStringLiteral("{artist}/{album}/{track:02} {title}");
        job.options.loudness = LoudnessTarget {-23, -2};
        job.options.targetSizeBytes = 8'000'000;
        // Times are kept as the text typed: "1:05" has to come back as "1:05" and not in a
        // normalised form such as "0:01:05".
        job.options.trimStart = QStringLiteral("1:05");
        job.options.trimEnd = QStringLiteral("0:02:00.5");
        job.options.crop = QStringLiteral("auto");
        QCOMPARE(readBack(job), job);
        // Choices not made are not written.
        QCOMPARE(jobToJson(jobFromConfiguration(preselected(0))).value("options").toObject(), QJsonObject());
    }

    void hostileDocumentsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("reason");

        // 5000 characters exceed the length limit of each text field it is put into below.
        const QString huge(5000, u'a');
        QTest::newRow("no JSON") << QByteArray("{\"version\": 1,") << "no JSON";
        QTest::newRow("an array") << QByteArray("[1]") << "no JSON object";
        // Blanks alone are no JSON either, so the expected reason shows that the size is checked
        // before the text is parsed.
        QTest::newRow("too large") << QByteArray(jobDocumentCapacity + 1, ' ') << "larger than";
        // An undefined value makes mp3JobWith() remove the field, which tests absence rather than
        // a wrong type.
        QTest::newRow("no version") << mp3JobWith("version", QJsonValue::Undefined) << "no version";
        QTest::newRow("version as text") << mp3JobWith("version", "1") << "no version";
        // A fraction must not be cut down to version 1, so it counts as no version number at all.
        QTest::newRow("fractional version") << mp3JobWith("version", 1.5) << "no version";
        QTest::newRow("newer version") << mp3JobWith("version", 99) << "newer version";
        QTest::newRow("unknown format") << mp3JobWith("format", "mp9") << "\"mp9\" is not one";
        QTest::newRow("format by position") << mp3JobWith("format", 18) << "\"format\" is not a text";
        // An absent format is reported like an unknown one, with an empty key between the
        // quotation marks.
        QTest::newRow("no format") << mp3JobWith("format", QJsonValue::Undefined) << "format \"\"";
        QTest::newRow("source as number") << mp3JobWith("source", 7) << "\"source\" is not a text";
        QTest::newRow("huge source") << mp3JobWith("source", huge) << "\"source\" is longer";
        // The length is given explicitly because a string literal read up to its terminator would
        // end at the null character and leave only "a".
        QTest::newRow("null in source") << mp3JobWith("source", QStringView(u"a\0b", 3).toString()) << "null character";
        // 1024 characters are already too many for this field, which puts its limit below that
        // number.
        QTest::newRow("huge folder") << mp3JobWith("outputFolder", huge.left(1024)) << "\"outputFolder\" is longer";
        QTest::newRow("video as text") << mp3JobWith("video", "H264") << "\"video\" is not an object";
        QTest::newRow("options as array") << mp3JobWith("options", QJsonArray {}) << "\"options\" is not an object";
        QTest::newRow("codec of another format") << mp3JobWith("audio.codec", "FLAC") << "no audio codec";
        // The encoder must match the catalogue's entry for the codec as a whole. Beginning with
        // the right name is not enough, so extra arguments behind it cannot reach a command.
        QTest::newRow("encoder not the codec's") << mp3JobWith("audio.encoder", "libmp3lame -f null /dev/null")
                                                 << "no audio codec";
        QTest::newRow("codec as object") << mp3JobWith("audio.codec", QJsonObject {}) << "\"audio.codec\" is not";
        QTest::newRow("unknown channels") << mp3JobWith("audio.channels", "Quad") << "\"audio.channels\" names";
        // The value is a text of allowed length, so the blank is what it is refused for.
        QTest::newRow("bitrate with blank") << mp3JobWith("audio.bitrate", "128 -y") << "\"audio.bitrate\" holds";
        QTest::newRow("huge bitrate") << mp3JobWith("audio.bitrate", huge) << "\"audio.bitrate\" is longer";
        QTest::newRow("sample rate as number") << mp3JobWith("audio.sampleRate", 44100) << "is not a text";
        QTest::newRow("loudness as number") << mp3JobWith("options.loudness", -16) << "\"options.loudness\" is not an object";
        // -3 lies above the upper end of the range, -5. A reader that clamped the value would
        // accept the document and fail this row.
        QTest::newRow("loudness out of range") << mp3JobWith("options.loudness", QJsonObject {{"integrated", -3}})
                                               << "\"options.loudness.integrated\" is not a number from -70 to -5";
        // The integrated value of -16 lies within its range, so that the check gets as far as the
        // true peak.
        QTest::newRow("ceiling out of range")
            << mp3JobWith("options.loudness", QJsonObject {{"integrated", -16}, {"truePeak", 3}}) << "\"options.loudness.truePeak\"";
        QTest::newRow("negative target size") << mp3JobWith("options.targetSize", -5) << "\"options.targetSize\"";
        QTest::newRow("fractional target size") << mp3JobWith("options.targetSize", 1.5) << "whole number of bytes";
        // 65 could be meant as seconds, but a time is accepted only as text, even when it is a
        // plain number.
        QTest::newRow("start as number") << mp3JobWith("options.start", 65) << "\"options.start\" is not a text";
        QTest::newRow("huge name pattern") << mp3JobWith("options.namePattern", huge) << "\"options.namePattern\" is longer";
    }

    void hostileDocumentsAreRefused()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, reason);

        const JobReading reading = jobFromJsonText(document);
        // A refusal leaves the job empty and fills in the reason. The table holds only part of
        // each message, so its wording can change around that part.
        QVERIFY(!reading.job);
        QVERIFY2(reading.refusal.contains(reason), qPrintable(reading.refusal));
    }
};

QTEST_GUILESS_MAIN(JobJsonTest)
#include "tst_job_json.moc"
