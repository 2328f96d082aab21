// The record the probe helper reads from real generated files, against what ffprobe
// reports of the same files, and its JSON line read back.

#include "media/CompactRecord.h"
#include "media/MediaRecord.h"
#include "media/ProbeHelper.h"
#include "platform/ChildRunner.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// The clips are made in the test's folder, their inputs named relative to it.
bool runConverter(const QString &folder, const QStringList &arguments)
{
    return runRealConverter(arguments, folder);
}

// An output that doesn't parse, such as none at all, yields an empty object instead of an error,
// so the caller has to look for "format" before it trusts the rest.
QJsonObject ffprobeReport(const QString &path)
{
    const QString ffprobe = QStandardPaths::findExecutable("ffprobe");
    const QByteArray json = runCapturedChild(
        ffprobe, {"-v", "error", "-of", "json", "-show_format", "-show_streams", "-show_chapters", path}, 1 << 20);
    return QJsonDocument::fromJson(json).object();
}

// ffprobe writes times as text in decimal seconds: "1.000000" becomes 1'000'000. Rounding matters
// because a decimal fraction times a million can land just below the whole number, which
// truncation would turn into one microsecond less. A missing value reads as 0.
qint64 microseconds(const QJsonValue &seconds)
{
    return std::llround(seconds.toString().toDouble() * 1'000'000);
}

// ffprobe writes "unknown" or the bare number where libavcodec has no name for a profile.
QString namedProfile(const QJsonObject &stream)
{
    const QString profile = stream.value("profile").toString();
    // The parsed number itself is dropped; the flag alone tells that the whole text was a number.
    // A stream without a profile gives an empty text, which fails to parse and so comes back empty
    // as well.
    bool number = false;
    profile.toInt(&number);
    return profile == "unknown" || number ? QString() : profile;
}

// The text "0/0" is ffprobe's way of saying that no average rate is known, and the record is
// expected to hold an empty text there. Other rates stay fractions as text and are not divided
// out.
QString knownRate(const QJsonObject &stream)
{
    const QString rate = stream.value("avg_frame_rate").toString();
    return rate == "0/0" ? QString() : rate;
}

} // namespace

// One folder and one helper serve the whole run. The clips are made once in initTestCase() and the
// tests after it just read them, so those can run in any order. Data rows hold bare file names,
// which each test resolves against the folder.
class MediaRecordTest : public QObject
{
    Q_OBJECT

private:
    // Removes itself with the clips in it when the test object goes.
    QTemporaryDir folder;
    ProbeHelper helper;

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        // A failed check in initTestCase() makes Qt Test skip the test functions, so a machine
        // without ffprobe gives this one message and not a failure for every row.
        QVERIFY2(!QStandardPaths::findExecutable("ffprobe").isEmpty(), "these tests need ffprobe");
        QVERIFY(writeFileBytes(folder.filePath("subtitles.srt"),
                          "1\n00:00:00,000 --> 00:00:01,000\nBonjour\n\n2\n00:00:01,000 --> 00:00:02,000\nAu revoir\n"));
        // The title carries é as its two UTF-8 bytes, to see a tag beyond ASCII through. A hex
        // escape runs on as long as hex digits follow, so the character after \xa9 must not be
        // one. With a time base of 1/1000, START=1000 is one second.
        QVERIFY(writeFileBytes(folder.filePath("chapters.txt"), ";FFMETADATA1\ntitle=Holiday \xc3\xa9t\xc3\xa9\nartist=Tavrin\n"
                                                           "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1000\ntitle=Arrival\n"
                                                           "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1000\nEND=2000\ntitle=Departure\n"));
        // Video, two sound tracks with languages and titles (the second not the default),
        // subtitles, chapters and the container's tags.
        QVERIFY(runConverter(folder.path(),
                             {"-f", "lavfi", "-i", "testsrc=d=2:s=64x48:r=10", "-f", "lavfi", "-i", "sine=d=2:f=440",
                              "-f", "lavfi", "-i", "sine=d=2:f=880", "-i", "subtitles.srt", "-i", "chapters.txt",
                              "-map", "0", "-map", "1", "-map", "2", "-map", "3", "-map_metadata", "4", "-map_chapters",
                              "4", "-c:v", "mpeg4", "-c:a", "mp2", "-ac:a:1", "2", "-c:s", "srt",
                              "-metadata:s:a:0", "language=eng", "-metadata:s:a:0", "title=Main mix",
                              "-metadata:s:a:1", "language=fra", "-metadata:s:a:1", "title=Commentaire",
                              "-disposition:a:0", "default", "-disposition:a:1", "0", "-metadata:s:s:0", "language=fra", "rich.mkv"}));
        // Sound with a cover picture.
        QVERIFY(runConverter(folder.path(), {"-f", "lavfi", "-i", "color=red:s=32x32", "-frames:v", "1", "cover.png"}));
        // The picture made just before is the second input here. The stream and the container get
        // different titles, "Cover" and "Song", so a reader that mixed the two up would be
        // noticed.
        QVERIFY(runConverter(folder.path(),
                             {"-f", "lavfi", "-i", "sine=d=1", "-i", "cover.png", "-map", "0", "-map", "1", "-c:a",
                              "libmp3lame", "-c:v", "png", "-disposition:v", "attached_pic", "-metadata:s:v",
                              "title=Cover", "-metadata", "title=Song", "-metadata", "album=Tavrin", "cover.mp3"}));
    }

    // The expected values are written out here and not taken from ffprobe. If a clip came out
    // without a track or a tag, the comparison with ffprobe would still pass, as both would agree
    // that it is absent.
    void holdsWhatTheFilesHold()
    {
        const MediaRecord rich = helper.examine(folder.filePath("rich.mkv"));
        QCOMPARE(rich.examination, Examination::Examined);
        QCOMPARE(rich.container, QStringLiteral("matroska,webm"));
        // The streams follow the order of the -map options: video, first sound, second sound,
        // subtitles. The chapter file gives metadata and no stream. A failed QCOMPARE leaves the
        // function, so this size also guards the indexing below.
        QCOMPARE(rich.streams.size(), 4);
        QCOMPARE(rich.streams[1].kind, MediaKind::Audio);
        QCOMPARE(rich.streams[1].language, QStringLiteral("eng"));
        QCOMPARE(rich.streams[1].title, QStringLiteral("Main mix"));
        QVERIFY(rich.streams[1].isDefault);
        QCOMPARE(rich.streams[2].language, QStringLiteral("fra"));
        QCOMPARE(rich.streams[2].title, QStringLiteral("Commentaire"));
        // The sine source is mono; this layout comes from the option -ac:a:1 2, which touches the
        // second sound track alone.
        QCOMPARE(rich.streams[2].channelLayout, QStringLiteral("stereo"));
        QVERIFY(!rich.streams[2].isDefault);
        QCOMPARE(rich.streams[3].kind, MediaKind::Subtitle);
        QCOMPARE(rich.streams[3].codec, QStringLiteral("subrip"));
        QCOMPARE(rich.chapters.size(), 2);
        QCOMPARE(rich.chapters[1].title, QStringLiteral("Departure"));
        QCOMPARE(rich.chapters[1].startMicroseconds, 1'000'000);
        // Looked up and not indexed, since the muxer may add tags of its own around it.
        QVERIFY(rich.tags.contains(std::pair(QStringLiteral("title"), QStringLiteral("Holiday été"))));

        const MediaRecord song = helper.examine(folder.filePath("cover.mp3"));
        QCOMPARE(song.streams.size(), 2);
        // A cover counts as a video stream, just as ffprobe lists it; the attachedPicture flag is
        // what tells it from moving video.
        QCOMPARE(song.streams[1].kind, MediaKind::Video);
        QVERIFY(song.streams[1].attachedPicture);
        QCOMPARE(song.streams[1].title, QStringLiteral("Cover"));
    }

    void matchesFfprobe_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("video, two sound tracks, subtitles, chapters, tags") << "rich.mkv";
        QTest::newRow("sound with a cover picture") << "cover.mp3";
    }

    void matchesFfprobe()
    {
        QFETCH(QString, file);
        const QString path = folder.filePath(file);
        const MediaRecord record = helper.examine(path);
        const QJsonObject probed = ffprobeReport(path);
        const QJsonObject format = probed.value("format").toObject();
        // Without this stop, a failed ffprobe would show up as a puzzling difference against empty
        // values.
        QVERIFY2(!format.isEmpty(), "ffprobe reported nothing");

        QCOMPARE(record.container, format.value("format_name").toString());
        QCOMPARE(record.containerName, format.value("format_long_name").toString());
        // The duration may be absent, so its presence is settled before the next line dereferences
        // it.
        QVERIFY(record.durationMicroseconds);
        QCOMPARE(*record.durationMicroseconds, microseconds(format.value("duration")));
        // ffprobe writes bit rates and sample rates as JSON strings but sizes and channel counts
        // as numbers. Calling toInt() straight on a JSON string gives 0, hence the detour through
        // toString() for the former. A field ffprobe leaves out compares as 0 or as empty text,
        // such as the width of a sound stream.
        QCOMPARE(record.bitRate, format.value("bit_rate").toString().toLongLong());
        const QJsonObject recordJson = mediaRecordToJson(record);
        // Compared as JSON objects, so the order in which the record keeps its tags plays no part.
        QCOMPARE(recordJson.value("tags").toObject(), format.value("tags").toObject());

        const QJsonArray streams = probed.value("streams").toArray();
        QCOMPARE(record.streams.size(), streams.size());
        for (qsizetype index = 0; index < streams.size(); ++index) {
            const QJsonObject expected = streams[index].toObject();
            const MediaStream &stream = record.streams[index];
            const QJsonObject tags = expected.value("tags").toObject();
            const QJsonObject disposition = expected.value("disposition").toObject();
            QCOMPARE(mediaKindName(stream.kind), expected.value("codec_type").toString());
            QCOMPARE(stream.codec, expected.value("codec_name").toString());
            QCOMPARE(stream.profile, namedProfile(expected));
            QCOMPARE(stream.width, expected.value("width").toInt());
            QCOMPARE(stream.height, expected.value("height").toInt());
            // ffprobe gives avg_frame_rate for sound and subtitle streams too, so the comparison
            // is held to video.
            if (stream.kind == MediaKind::Video)
                QCOMPARE(stream.frameRate, knownRate(expected));
            QCOMPARE(stream.pixelFormat, expected.value("pix_fmt").toString());
            QCOMPARE(stream.channels, expected.value("channels").toInt());
            QCOMPARE(stream.channelLayout, expected.value("channel_layout").toString());
            QCOMPARE(stream.sampleRate, expected.value("sample_rate").toString().toInt());
            QCOMPARE(stream.bitRate, expected.value("bit_rate").toString().toLongLong());
            QCOMPARE(stream.language, tags.value("language").toString());
            QCOMPARE(stream.title, tags.value("title").toString());
            QCOMPARE(stream.isDefault, disposition.value("default").toInt() == 1);
            QCOMPARE(stream.attachedPicture, disposition.value("attached_pic").toInt() == 1);
            // The complete set, so that tags without a field of their own in the stream are
            // compared too.
            QCOMPARE(recordJson.value("streams")[index].toObject().value("tags").toObject(), tags);
        }

        const QJsonArray chapters = probed.value("chapters").toArray();
        QCOMPARE(record.chapters.size(), chapters.size());
        for (qsizetype index = 0; index < chapters.size(); ++index) {
            const QJsonObject expected = chapters[index].toObject();
            // Taken from start_time, in seconds, and not from ffprobe's "start", which counts in
            // the chapter's own time base.
            QCOMPARE(record.chapters[index].startMicroseconds, microseconds(expected.value("start_time")));
            QCOMPARE(record.chapters[index].endMicroseconds, microseconds(expected.value("end_time")));
            QCOMPARE(record.chapters[index].title, expected.value("tags").toObject().value("title").toString());
        }
    }

    // What travels over the helper's pipe and what --info --json prints reads back whole.
    void readsBackFromItsJson_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("examined") << "rich.mkv";
        QTest::newRow("cover picture") << "cover.mp3";
        // No file of this name is made, so this row covers the record of a path that cannot be
        // read.
        QTest::newRow("not media") << "subtitles.srt.missing";
    }

    void readsBackFromItsJson()
    {
        QFETCH(QString, file);
        const MediaRecord record = helper.examine(folder.filePath(file));
        const QByteArray line = QJsonDocument(mediaRecordToJson(record)).toJson(QJsonDocument::Compact);
        // One record is one line, so a raw newline would cut it in two. JSON writes a newline
        // inside a tag as an escape, and the compact form adds none for layout.
        QVERIFY(!line.contains('\n'));
        QCOMPARE(mediaRecordFromJson(QJsonDocument::fromJson(line).object()), record);
    }

    // A listed row keeps a compact copy: the same record, none of its texts in the memory
    // of the record it was made from, and the names records repeat kept once for all.
    void compactCopyIsTheSameRecordInMemoryOfItsOwn()
    {
        // The file is examined twice to get two equal records built independently, which the
        // sharing checks at the end need.
        const MediaRecord first = helper.examine(folder.filePath("rich.mkv"));
        const MediaRecord second = helper.examine(folder.filePath("rich.mkv"));
        const MediaRecord firstCopy = compactRecord(first);
        const MediaRecord secondCopy = compactRecord(second);
        QCOMPARE(firstCopy, first);
        QCOMPARE(secondCopy, second);

        const MediaStream &mix = first.streams.at(1);
        const MediaStream &mixCopy = firstCopy.streams.at(1);
        QCOMPARE(mixCopy.title, QString("Main mix"));
        // QString copies share their buffer until one is changed, so an ordinary copy would have
        // the same address. A different address with equal text shows that the characters were
        // really copied.
        QVERIFY(mixCopy.title.constData() != mix.title.constData());
        QVERIFY(firstCopy.dump.constData() != first.dump.constData());
        QVERIFY(firstCopy.tags.constFirst().second.constData() != first.tags.constFirst().second.constData());
        // The control for the next lines: the originals do not share this text, so an address
        // common to both copies must come from compactRecord().
        QVERIFY(first.container.constData() != second.container.constData());
        // On QChar pointers QCOMPARE compares the addresses and not the text behind them.
        QCOMPARE(firstCopy.container.constData(), secondCopy.container.constData());
        QCOMPARE(mixCopy.codec.constData(), secondCopy.streams.at(1).codec.constData());
        QCOMPARE(mixCopy.language.constData(), secondCopy.streams.at(1).language.constData());
    }
};

// Runs with a core application and no display. The include below is needed because a class with
// Q_OBJECT in a .cpp file has its generated code compiled into that same file.
QTEST_GUILESS_MAIN(MediaRecordTest)
#include "tst_media_record.moc"
