/*
 * Tests the reading of media files on two levels. Hand-made records and duration texts check the
 * pure conversions to display text and seconds, while real clips made with ffmpeg check the whole
 * path through the probe helper. initTestCase runs before the other tests and makes the clip that
 * most of the real probes use; if it fails, Qt Test skips the rest. The later tests add their own
 * files to the same folder, so their names have to stay distinct.
 */
#include "list/MediaProbe.h"

#include "media/ProbeHelper.h"
#include "platform/ChildRunner.h"

#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What libavformat dumps for a clip, as `ffmpeg -i` prints it.
const QString currentDump = QStringLiteral(
    "Input #0, matroska,webm, from '/tmp/clip.mkv':\n"
    "  Metadata:\n"
    "    ENCODER         : Lavf59.27.100\n"
    "  Duration: 00:00:02.01, start: 0.000000, bitrate: 420 kb/s\n");

// The title tag holds the words "Stream #" in the middle of the block. The expected media info is
// this whole text, tag lines included, and not just the lines that name a stream.
const QString currentStreams = QStringLiteral(
    "  Stream #0:0: Video: mpeg4 (Simple Profile), yuv420p(tv, progressive), 64x48 [SAR 1:1 DAR 4:3], 10 fps\n"
    "    Metadata:\n"
    "      title           : Stream #2 of 3\n"
    "  Stream #0:1: Audio: mp2, 44100 Hz, mono, s16p, 384 kb/s\n");

// Builds a record as if a file had been examined, without running a helper. Passing nullopt stands
// for a file whose duration is unknown.
MediaRecord dumped(std::optional<qint64> microseconds, const QString &dump)
{
    MediaRecord record;
    record.examination = Examination::Examined;
    record.durationMicroseconds = microseconds;
    record.dump = dump;
    return record;
}

} // namespace

// Lets MediaRecord be used as a test data column. The macro has to stand outside any namespace and
// before the first use in addColumn.
Q_DECLARE_METATYPE(MediaRecord)

class MediaProbeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        QVERIFY2(!realConverterPath().isEmpty(), "these tests need ffmpeg on the search path");
        // The leading dash, quotes, backslash, spaces and non-ASCII letter are deliberate: tests
        // that probe this clip also cover an awkward name.
        clipPath = makeTestClip(folder.path(), QStringLiteral("-my clip \"ü\" \\ 2s.mkv"), 2);
        QVERIFY(!clipPath.isEmpty());
    }

    void describesARecord_data()
    {
        QTest::addColumn<MediaRecord>("record");
        QTest::addColumn<QString>("durationText");
        QTest::addColumn<QString>("mediaInfo");

        QTest::newRow("a clip") << dumped(2'011'000, currentDump + currentStreams) << "00:00:02" << currentStreams;
        // Half a hundredth of a second, 5,000 microseconds, is added before the fraction is cut:
        // 3,599,995,000 becomes 3,600,000,000, exactly one hour. One microsecond less gives
        // 3,599,999,999, which is still 59:59.
        QTest::newRow("half a hundredth short of the hour, rounded as ffmpeg does")
            << dumped(3'599'995'000, currentStreams) << "01:00:00" << currentStreams;
        QTest::newRow("just below that") << dumped(3'599'994'999, currentStreams) << "00:59:59" << currentStreams;
        // 9,667.4 seconds are 2 hours (7,200), 41 minutes (2,460) and 7 seconds; the remaining 0.4
        // is dropped.
        QTest::newRow("a long film") << dumped(9'667'400'000, currentStreams) << "02:41:07" << currentStreams;
        // Without a duration in the record the stream lines are withheld too, and the "Duration:"
        // line in the dump is not used in its place.
        QTest::newRow("no duration, so nothing") << dumped(std::nullopt, currentDump + currentStreams) << "" << "";
        // The dump says 2.01 seconds and the record says 9. The expected 00:00:09 shows that the
        // record's number wins over the text.
        QTest::newRow("no stream lines") << dumped(9'000'000, currentDump) << "00:00:09" << "";
        QTest::newRow("a stream line without indentation")
            << dumped(1'000'000, QStringLiteral("  Duration: 00:00:01.00\nStream #0:0: Audio: mp3\n")) << "00:00:01"
            << "Stream #0:0: Audio: mp3\n";
    }

    void describesARecord()
    {
        QFETCH(MediaRecord, record);
        QFETCH(QString, durationText);
        QFETCH(QString, mediaInfo);

        const ProbeResult result = describeRecord(record);
        QCOMPARE(result.durationText, durationText);
        QCOMPARE(result.mediaInfo, mediaInfo);
    }

    void convertsDurationsToSeconds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("seconds");

        // 3 * 60 + 25 = 205. The u suffix matters, because a value streamed into a quint32 column
        // must have exactly that type.
        QTest::newRow("minutes and seconds") << "00:03:25" << 205u;
        QTest::newRow("one hour") << "01:00:00" << 3600u;
        QTest::newRow("long film") << "02:41:07" << 9667u;
        // The part before the only colon counts as hours and the rest adds nothing: 1 * 3600 =
        // 3600, not 90.
        QTest::newRow("single colon counts the hours") << "1:30" << 3600u;
        QTest::newRow("no colon") << "205" << 0u;
        QTest::newRow("empty") << "" << 0u;
    }

    void convertsDurationsToSeconds()
    {
        QFETCH(QString, text);
        QFETCH(quint32, seconds);
        QCOMPARE(durationToSeconds(text), seconds);
    }

    // The dump is libavformat's own: the same lines as `ffmpeg -i` prints.
    void probesARealClip()
    {
        const ProbeResult result = probeMedia(clipPath);

        QCOMPARE(result.durationText, QStringLiteral("00:00:02"));
        QCOMPARE(durationToSeconds(result.durationText), 2u);
        QVERIFY2(result.mediaInfo.startsWith("  Stream #0:0: Video: mpeg4"), qPrintable(result.mediaInfo));
        // The line break in front shows that the second stream starts a line of its own.
        QVERIFY2(result.mediaInfo.contains("\n  Stream #0:1: Audio: mp2"), qPrintable(result.mediaInfo));
        QVERIFY(result.mediaInfo.endsWith(u'\n'));

        // With the banner hidden, ffmpeg prints the dump and then complains that no output file
        // was given. Finding that complaint directly after our dump shows that the dump lacks
        // nothing at either end.
        const QString printed = QString::fromUtf8(runCapturedChild(realConverterPath(), {"-hide_banner", "-i", clipPath}, 65536));
        QVERIFY2(printed.startsWith(examineMedia(clipPath).dump + "At least one output"), qPrintable(printed));
    }

    // A title tag that holds a duration line of its own, on its first line or after a
    // line break, does not stand for the input's duration.
    void aTagCannotGiveTheDuration()
    {
        const QString tagged = folder.filePath("tagged.mkv");
        QProcess ffmpeg;
        ffmpeg.start(realConverterPath(), {"-v", "error", "-y", "-i", clipPath, "-c", "copy", "-metadata",
                                           "title=Duration: 09:00:00.00, start\n  Duration: 08:00:00.00, x", tagged});
        // waitForFinished is false on a timeout or a failed start, and the exit code is read only
        // once the process has ended.
        QVERIFY(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
        QCOMPARE(probeMedia(tagged).durationText, QStringLiteral("00:00:02"));
    }

    // The path reaches the helper whole, whatever it holds: each name is its own file.
    void readsTheFileByItsWholeName()
    {
        for (const QString &name : {QStringLiteral("-y \"quoted\" $HOME;rm"), QStringLiteral("concat:a|b"),
                                    QStringLiteral("two\nlines \\ü.mkv"), QStringLiteral("{\"path\":\"x\"}")}) {
            const QString path = folder.filePath(name);
            // QFile::copy does not overwrite, so each name must be new to the folder.
            QVERIFY(QFile::copy(clipPath, path));
            QCOMPARE(probeMedia(path).durationText, QStringLiteral("00:00:02"));
            const MediaRecord record = examineMedia(path);
            QCOMPARE(record.path, path);
            // The input line of the dump repeats the path, so a name cut short at its line break
            // or quote would fail here.
            QVERIFY2(record.dump.contains("from '" + path + "'"), qPrintable(record.dump));
        }
    }

    // Whether a file has sound comes from its record, never from the text that shows it.
    void tellsWhetherThereIsSound()
    {
        QCOMPARE(hasAudio(examineMedia(makeTestClip(folder.path(), "with sound.mkv", 1))), true);
        QCOMPARE(hasAudio(examineMedia(makeSilentClip(folder.path(), "silent.mkv", 1))), false);
        // A file that does not exist counts as having no sound; the caller gets false, not an
        // error.
        QCOMPARE(hasAudio(examineMedia(folder.filePath("nothing here.mkv"))), false);
    }

    void describesNothingItCannotRead_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("realClip");

        QTest::newRow("a file that is not media") << probeHelperPath() << false;
        // The clip here is readable, so the empty result can come only from the helper that is not
        // there.
        QTest::newRow("no probe helper") << folder.filePath("missing/tavrinmc-probe") << true;
    }

    void describesNothingItCannotRead()
    {
        QFETCH(QString, program);
        QFETCH(bool, realClip);

        QString path = clipPath;
        if (!realClip) {
            path = folder.filePath("notes.avi");
            QFile notes(path);
            QVERIFY(notes.open(QIODevice::WriteOnly));
            // The bytes may still sit in QFile's buffer. They reach the disk when notes is
            // destroyed at the closing brace, before the file is probed.
            notes.write(QByteArray(4096, 'x'));
        }
        // Has to be a named object created before the probe: it then lives until the function
        // returns, past the call that needs the setting.
        EnvironmentOverride helper("TAVRINMC_PROBE", program);
        const ProbeResult result = probeMedia(path);
        QVERIFY(result.durationText.isEmpty());
        QVERIFY(result.mediaInfo.isEmpty());
    }

private:
    // Lives as long as the test object and deletes its contents at the end, so clipPath stays
    // valid for every test.
    QTemporaryDir folder;
    QString clipPath;
};

QTEST_GUILESS_MAIN(MediaProbeTest)
#include "tst_media_probe.moc"
