#include "list/MediaProbe.h"

#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What ffmpeg 5.1 prints for a clip given as its only input, banner left out. Of the
// closing complaint only its first words, "At least", matter.
const QByteArray currentOutput =
    "Input #0, matroska,webm, from '/tmp/clip.mkv':\n"
    "  Metadata:\n"
    "    ENCODER         : Lavf59.27.100\n"
    "  Duration: 00:00:02.01, start: 0.000000, bitrate: 420 kb/s\n"
    "  Stream #0:0: Video: mpeg4 (Simple Profile), yuv420p(tv, progressive), 64x48 [SAR 1:1 DAR 4:3], 10 fps\n"
    "    Metadata:\n"
    "      DURATION        : 00:00:02.011000000\n"
    "  Stream #0:1: Audio: mp2, 44100 Hz, mono, s16p, 384 kb/s\n"
    "    Metadata:\n"
    "      DURATION        : 00:00:02.011000000\n"
    "At least one output file is needed\n";

const QByteArray currentStreams =
    "  Stream #0:0: Video: mpeg4 (Simple Profile), yuv420p(tv, progressive), 64x48 [SAR 1:1 DAR 4:3], 10 fps\n"
    "    Metadata:\n"
    "      DURATION        : 00:00:02.011000000\n"
    "  Stream #0:1: Audio: mp2, 44100 Hz, mono, s16p, 384 kb/s\n"
    "    Metadata:\n"
    "      DURATION        : 00:00:02.011000000\n";

// Older builds indented the stream lines by four blanks.
const QByteArray olderStreams =
    "    Stream #0.0: Audio: pcm_s16le, 44100 Hz, 2 channels, s16, 1411 kb/s\r\n"
    "    Stream #0.1: Video: mpeg4, yuv420p, 320x240, 25 tbr\r\n";

QByteArray withDuration(const QByteArray &durationLine, const QByteArray &streams = olderStreams)
{
    return "Input #0, avi, from 'C:\\clip.avi':\r\n" + durationLine + "\r\n" + streams
        + "At least one output file is needed\r\n";
}

} // namespace

class MediaProbeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        QVERIFY2(!realConverterPath().isEmpty(), "these tests need ffmpeg on the search path");
        clipPath = makeTestClip(folder.path(), QStringLiteral("-my clip \"ü\" \\ 2s.mkv"), 2);
        QVERIFY(!clipPath.isEmpty());
    }

    void picksDurationAndStreams_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("durationText");
        QTest::addColumn<QString>("mediaInfo");

        QTest::newRow("current ffmpeg, streams indented by two")
            << currentOutput << "00:00:02" << QString::fromLatin1(currentStreams);
        QTest::newRow("older ffmpeg, streams indented by four")
            << withDuration("  Duration: 00:03:25.67, start: 0.000000, bitrate: 1411 kb/s")
            << "00:03:25" << QString::fromLatin1(olderStreams);
        QTest::newRow("duration of ten characters is taken")
            << withDuration("  Duration: 0123456789.5, start: 0") << "0123456789" << QString::fromLatin1(olderStreams);
        QTest::newRow("duration of eleven characters is not")
            << withDuration("  Duration: 01234567890.5, start: 0") << "" << "";
        QTest::newRow("duration that ffmpeg cannot tell")
            << withDuration("  Duration: N/A, start: 0.000000, bitrate: N/A") << "" << "";
        QTest::newRow("duration without hundredths")
            << withDuration("  Duration: 00:03:25, start: 0.000000, bitrate: 1411 kb/s") << "" << "";
        QTest::newRow("no duration at all")
            << QByteArray("/tmp/notes.txt: Invalid data found when processing input\n") << "" << "";
        QTest::newRow("no stream lines")
            << withDuration("  Duration: 00:00:09.00, start: 0", "") << "00:00:09" << "";
        QTest::newRow("no closing complaint")
            << QByteArray("  Duration: 00:00:09.00, start: 0\n  Stream #0:0: Audio: mp3\n") << "00:00:09" << "";
        QTest::newRow("\"Stream #\" inside a line is not a stream line")
            << withDuration("  Duration: 00:00:09.00, start: 0", "    title : Stream #2 of 3\n" + olderStreams)
            << "00:00:09" << QString::fromLatin1(olderStreams);
        QTest::newRow("stream line without indentation")
            << QByteArray("  Duration: 00:00:01.00\nStream #0:0: Audio: mp3\nAt least one\n")
            << "00:00:01" << "Stream #0:0: Audio: mp3\n";
        QTest::newRow("UTF-8 and Latin-1 in the stream text")
            << withDuration("  Duration: 00:00:09.00, start: 0",
                            "  Stream #0:0(fra): Audio: mp3\n      title : Th\xc3\xa9\xc3\xa2tre \xe9t\xe9\n")
            << "00:00:09"
            << QString::fromUtf8("  Stream #0:0(fra): Audio: mp3\n      title : Théâtre ") + QChar(0xe9) + "t"
                   + QChar(0xe9) + "\n";
    }

    void picksDurationAndStreams()
    {
        QFETCH(QByteArray, output);
        QFETCH(QString, durationText);
        QFETCH(QString, mediaInfo);

        const ProbeResult result = analyseProbeOutput(output);
        QCOMPARE(result.durationText, durationText);
        QCOMPARE(result.mediaInfo, mediaInfo);
    }

    void convertsDurationsToSeconds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("seconds");

        QTest::newRow("minutes and seconds") << "00:03:25" << 205u;
        QTest::newRow("one hour") << "01:00:00" << 3600u;
        QTest::newRow("long film") << "02:41:07" << 9667u;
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

    void probesARealClip()
    {
        EnvironmentOverride program("TAVRINMC_FFMPEG", realConverterPath());
        const ProbeResult result = probeMedia(clipPath);

        QCOMPARE(result.durationText, QStringLiteral("00:00:02"));
        QCOMPARE(durationToSeconds(result.durationText), 2u);
        QVERIFY2(result.mediaInfo.startsWith("  Stream #0:0: Video: mpeg4"), qPrintable(result.mediaInfo));
        QVERIFY2(result.mediaInfo.contains("\n  Stream #0:1: Audio: mp2"), qPrintable(result.mediaInfo));
        QVERIFY(result.mediaInfo.endsWith(u'\n'));
        QVERIFY(!result.mediaInfo.contains("At least"));
    }

    // A title tag that holds a duration line of its own, on its first line or after a
    // line break, does not stand for the input's duration.
    void aTagCannotGiveTheDuration()
    {
        const QString tagged = folder.filePath("tagged.mkv");
        QProcess ffmpeg;
        ffmpeg.start(realConverterPath(), {"-v", "error", "-y", "-i", clipPath, "-c", "copy", "-metadata",
                                           "title=Duration: 09:00:00.00, start\n  Duration: 08:00:00.00, x", tagged});
        QVERIFY(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
        EnvironmentOverride program("TAVRINMC_FFMPEG", realConverterPath());
        QCOMPARE(probeMedia(tagged).durationText, QStringLiteral("00:00:02"));
    }

    // The path reaches ffmpeg as one argument whatever it holds, and nothing else but "-i".
    void givesFfmpegThePathAlone()
    {
        const QString recorder = writeStandIn(folder.path(), "recorder.sh",
                                              "printf '%s\\0' \"$@\" > \"$(dirname \"$0\")/arguments\"\n");
        EnvironmentOverride program("TAVRINMC_FFMPEG", recorder);
        for (const QString &path : {QStringLiteral("-y \"quoted\" $HOME;rm"), QStringLiteral("concat:a|b"),
                                    QStringLiteral("/tmp/a b/ü.mkv")}) {
            probeMedia(path);
            QCOMPARE(fileBytes(folder.filePath("arguments")), "-i" + QByteArray(1, '\0') + path.toUtf8() + '\0');
        }
    }

    void tellsWhetherThereIsSound_data()
    {
        QTest::addColumn<QString>("mediaInfo");
        QTest::addColumn<bool>("sound");

        QTest::newRow("video and sound")
            << "  Stream #0:0: Video: mpeg4 (Simple Profile), yuv420p, 64x48, 10 fps\n"
               "  Stream #0:1: Audio: mp2, 44100 Hz, mono, s16p, 384 kb/s\n"
            << true;
        QTest::newRow("an older ffmpeg's stream line with a language")
            << "    Stream #0.1(eng): Audio: aac, 48000 Hz, stereo\n" << true;
        QTest::newRow("video alone") << "  Stream #0:0: Video: h264, yuv420p, 1280x720\n" << false;
        QTest::newRow("a title that speaks of sound")
            << "  Stream #0:0: Video: h264, yuv420p\n    Metadata:\n      title           : Audio: none\n"
            << false;
        QTest::newRow("nothing known") << "" << false;
    }

    void tellsWhetherThereIsSound()
    {
        QFETCH(QString, mediaInfo);
        QFETCH(bool, sound);
        QCOMPARE(describesAudio(mediaInfo), sound);
    }

    void describesNothingItCannotRead_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("realClip");

        QTest::newRow("a file that is not media") << realConverterPath() << false;
        QTest::newRow("no converter program") << folder.filePath("missing/ffmpeg") << true;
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
            notes.write(QByteArray(4096, 'x'));
        }
        EnvironmentOverride converter("TAVRINMC_FFMPEG", program);
        const ProbeResult result = probeMedia(path);
        QVERIFY(result.durationText.isEmpty());
        QVERIFY(result.mediaInfo.isEmpty());
    }

private:
    QTemporaryDir folder;
    QString clipPath;
};

QTEST_GUILESS_MAIN(MediaProbeTest)
#include "tst_media_probe.moc"
