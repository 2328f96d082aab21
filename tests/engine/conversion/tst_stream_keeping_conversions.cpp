// The formats added after the first catalogue, each preselection and codec entry chosen
// in the option panel as a user would and converted with the installed ffmpeg (Debian
// 12's 5.1) the way a conversion run does it, from sources with more than one stream of
// a kind, subtitles, chapters, tags and cover art. ffprobe reads each output back: its
// streams, its chapters and its title must be the source's, as
// stream_keeping_conversions.txt says, or the row ends "Error" with the text it gives.

#include "ConversionBatch.h"
#include "PanelChoice.h"
#include "TestSupport.h"
#include "WindowUnderTest.h"

#include "catalogue/CodecLookup.h"
#include "catalogue/OutputFormats.h"
#include "engine/command/CommandLineBuilder.h"
#include "engine/command/CommandRendering.h"
#include "engine/converter/ConverterAdaptation.h"
#include "list/MediaProbe.h"
#include "platform/ChildRunner.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Entry
{
    QString source;
    int format = 0;
    QString choice;
    QString label;
    QString outcome; // "keeps" or "fails"
    QString detail;  // the streams kept, or the error text
};

QList<Entry> readTable(const QString &path)
{
    QList<Entry> entries;
    for (const QStringList &fields : readTableRows(path, 5)) {
        const QString &outcome = fields[4];
        const qsizetype split = outcome.indexOf(outcome.startsWith(u"fails") ? u':' : u' ');
        entries.append({fields[0], fields[1].toInt(), fields[2], fields[3], outcome.first(split),
                        outcome.sliced(split + 1).trimmed()});
    }
    return entries;
}

// What ffmpeg writes, run the way the tests make their clips.
bool writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// One second of a 64x64 test picture (SVT-AV1 takes nothing smaller) with two tones
// (the second in German), SubRip subtitles, two chapters and a title, in Matroska.
QString makeFilm(const QDir &folder)
{
    const QString subtitles = folder.filePath("film.srt");
    const QString metadata = folder.filePath("film.ffmeta");
    const bool written = writeText(subtitles, "1\n00:00:00,100 --> 00:00:00,800\nHello\n\n")
        && writeText(metadata, ";FFMETADATA1\ntitle=Tiny Test\n"
                               "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=500\ntitle=Opening\n"
                               "[CHAPTER]\nTIMEBASE=1/1000\nSTART=500\nEND=1000\ntitle=Closing\n");
    const QString film = folder.filePath("film.mkv");
    const bool made = written
        && runRealConverter({"-f", "lavfi", "-i", "testsrc=duration=1:size=64x64:rate=10", "-f", "lavfi", "-i",
                         "sine=frequency=440:duration=1", "-f", "lavfi", "-i", "sine=frequency=660:duration=1",
                         "-i", subtitles, "-i", metadata, "-map", "0", "-map", "1", "-map", "2", "-map", "3",
                         "-map_metadata", "4", "-map_chapters", "4", "-c:v", "mpeg4", "-c:a", "mp2", "-c:s", "srt",
                         "-metadata:s:a:1", "language=ger", film});
    return made ? film : QString();
}

// One second of a tone in FLAC, with a picture as its cover and a title.
QString makeSong(const QDir &folder)
{
    const QString song = folder.filePath("song.flac");
    const bool made = runRealConverter({"-f", "lavfi", "-i", "sine=duration=1", "-f", "lavfi", "-i",
                                    "color=red:size=32x32:duration=0.1", "-map", "0", "-map", "1", "-frames:v", "1", "-c:v",
                                    "png", "-disposition:v", "attached_pic", "-c:a", "flac", "-metadata",
                                    "title=Song", song});
    return made ? song : QString();
}

// The film in MP4: its tracks in AAC, its subtitles in MP4's timed text.
QString makeMp4Film(const QDir &folder, const QString &film)
{
    const QString mp4 = folder.filePath("film.mp4");
    const bool made = runRealConverter({"-i", film, "-map", "0", "-c:v", "copy", "-c:a", "aac", "-c:s", "mov_text", mp4});
    return made ? mp4 : QString();
}

// A file as ffprobe reads it: its streams (codec, language, cover art), the titles of
// its chapters and its title.
struct Contents
{
    QStringList streams;
    QStringList chapters;
    QString title;
};

QString tagOf(const QJsonObject &owner, const QString &name)
{
    const QJsonObject tags = owner["tags"].toObject();
    for (auto tag = tags.begin(); tag != tags.end(); ++tag) {
        if (tag.key().compare(name, Qt::CaseInsensitive) == 0)
            return tag.value().toString();
    }
    return {};
}

Contents contentsOf(const QString &path)
{
    const QString ffprobe = QStandardPaths::findExecutable("ffprobe");
    const QByteArray json = runCapturedChild(ffprobe,
                                             {"-v", "error", "-print_format", "json", "-show_streams",
                                              "-show_chapters", "-show_format", path},
                                             probeCaptureCapacity);
    const QJsonObject file = QJsonDocument::fromJson(json).object();
    Contents contents;
    const QJsonArray streams = file["streams"].toArray();
    for (const QJsonValue &value : streams) {
        const QJsonObject stream = value.toObject();
        // MP4 keeps its chapters in a data track of its own.
        if (stream["codec_type"].toString() == u"data")
            continue;
        QString shown = stream["codec_name"].toString();
        if (const QString language = tagOf(stream, "language"); !language.isEmpty() && language != u"und")
            shown += u'(' + language + u')';
        if (stream["disposition"].toObject()["attached_pic"].toInt() == 1)
            shown += QStringLiteral("[cover]");
        contents.streams << shown;
    }
    for (const QJsonValue &chapter : file["chapters"].toArray())
        contents.chapters << tagOf(chapter.toObject(), "title");
    // Ogg keeps the title with each stream.
    contents.title = tagOf(file["format"].toObject(), "title");
    if (contents.title.isEmpty() && !streams.isEmpty())
        contents.title = tagOf(streams.first().toObject(), "title");
    return contents;
}

} // namespace

class StreamKeepingConversionsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;
    QMap<QString, QString> sources;
    QList<Entry> entries;
    QList<FittedCommand> commands;
    QList<QString> labels;
    QList<ConversionOutcome> outcomes;

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        const QDir sourceFolder(folder.filePath("sources"));
        QVERIFY(QDir().mkpath(sourceFolder.path()));
        sources["film"] = makeFilm(sourceFolder);
        sources["song"] = makeSong(sourceFolder);
        sources["mp4"] = makeMp4Film(sourceFolder, sources["film"]);
        for (const QString &source : std::as_const(sources))
            QVERIFY(!source.isEmpty());
        entries = readTable(QStringLiteral(TEST_DATA_DIR "/stream_keeping_conversions.txt"));
        QVERIFY(!entries.isEmpty());

        WindowUnderTest w({}, installedCapabilities());
        w.start();
        for (int index = 0; index < entries.size(); ++index) {
            const Entry &entry = entries[index];
            labels << makePanelChoice(w, entry.format, entry.choice);
            Configuration choices = w.configuration();
            choices.outputFolder = folder.filePath(QString::number(index));
            QVERIFY(QDir().mkpath(choices.outputFolder));
            const StructuredCommand composed = buildCommandLine(choices, sources.value(entry.source));
            const ConverterAdaptation fitted = adaptToConverter(composed, installedCapabilities(), true);
            QVERIFY2(fitted.refusal.isEmpty(), qPrintable(fitted.refusal));
            commands << FittedCommand {composed, fitted.command};
        }
        outcomes = convertTwoAtATime(commands);
    }

    void coversEveryFormatAddedAndEachOfItsCodecs()
    {
        QSet<QString> covered;
        for (const Entry &entry : std::as_const(entries))
            covered << QStringLiteral("%1 %2").arg(entry.format).arg(entry.choice);
        for (int format = classicFormatCount; format < outputFormatCount; ++format) {
            QVERIFY2(covered.contains(QStringLiteral("%1 preselection").arg(format)), qPrintable(QString::number(format)));
            for (const StreamKind kind : {StreamKind::Video, StreamKind::Audio}) {
                const QString name = kind == StreamKind::Video ? "video" : "audio";
                for (int position = 2; position < codecListSize(kind, format, false); ++position) {
                    // A hardware encoder is offered only where it passed its trial, which it
                    // does on no machine without a device (tst_hardware_trials, tst_cli_tool).
                    if (kind == StreamKind::Video && hardwareInterfaceAt(format, position) != HardwareInterface::None)
                        continue;
                    const QString choice = QStringLiteral("%1 %2 %3").arg(format).arg(name).arg(position);
                    QVERIFY2(covered.contains(choice), qPrintable(choice));
                }
            }
        }
    }

    void keepsWhatTheSourceHolds_data()
    {
        QTest::addColumn<int>("index");
        for (int index = 0; index < entries.size(); ++index) {
            const Entry &entry = entries[index];
            const QString tag = QStringLiteral("%1 to %2: %3")
                                    .arg(entry.source, outputFormats[std::size_t(entry.format)].displayName,
                                         entry.choice);
            QTest::newRow(qPrintable(tag)) << index;
        }
    }

    void keepsWhatTheSourceHolds()
    {
        QFETCH(int, index);
        const Entry &entry = entries[index];
        const ConversionOutcome &outcome = outcomes[index];
        QCOMPARE(labels[index], entry.label);
        if (entry.outcome == u"fails") {
            QCOMPARE(outcome.rowState, RowState::Failed);
            // The refusal in words first, then ffmpeg's own lines.
            QCOMPARE(outcome.errorText.section(u'\n', 0, 0), entry.detail);
            QVERIFY2(!outcome.errorText.section(u'\n', 1).trimmed().isEmpty(), qPrintable(outcome.errorText));
            return;
        }
        QCOMPARE(entry.outcome, QString("keeps"));
        QVERIFY2(outcome.rowState == RowState::Completed, qPrintable(outcome.errorText));
        const Contents source = contentsOf(sources.value(entry.source));
        const Contents converted = contentsOf(commands[index].composed.outputPath);
        QCOMPARE(converted.streams.join(u' '), entry.detail);
        QCOMPARE(converted.chapters, source.chapters);
        QCOMPARE(converted.title, source.title);
    }

    // Players that want HEVC in MP4 tagged "hvc1", and that start before the whole file
    // is read, find the index ("moov") ahead of the media ("mdat").
    void mp4IsWrittenForCommonPlayers_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("videoTag");
        QTest::newRow("MP4 H.265/HEVC") << 53 << QByteArray("hvc1");
        QTest::newRow("MP4 AV1") << 54 << QByteArray("av01");
    }

    void mp4IsWrittenForCommonPlayers()
    {
        QFETCH(int, format);
        QFETCH(QByteArray, videoTag);
        qsizetype index = 0;
        while (index < entries.size() && (entries[index].format != format || entries[index].choice != u"preselection"))
            ++index;
        QVERIFY(index < entries.size());
        QCOMPARE(outcomes[index].rowState, RowState::Completed);
        const QByteArray bytes = fileBytes(commands[index].composed.outputPath);
        QVERIFY(bytes.contains("moov") && bytes.contains("mdat"));
        QVERIFY(bytes.indexOf("moov") < bytes.indexOf("mdat"));
        QVERIFY(bytes.contains(videoTag));
    }
};

QTEST_MAIN(StreamKeepingConversionsTest)
#include "tst_stream_keeping_conversions.moc"
