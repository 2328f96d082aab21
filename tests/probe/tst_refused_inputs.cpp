// Files whose content would have other files or addresses read in their place: the probe
// helper refuses them, and the conversion's command line holds ffmpeg to the demuxer the
// probe found, so that a file changed after its probe is not read as a playlist either.

#include "engine/command/CommandLineBuilder.h"
#include "engine/command/CommandRendering.h"
#include "list/FileProbe.h"
#include "list/MediaProbe.h"
#include "platform/ChildRunner.h"

#include "ConversionBatch.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An HLS playlist whose one segment is the secret clip beside it.
QByteArray hlsPlaylist()
{
    return paddedText("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n", "# holiday pictures",
                      "#EXTINF:1.0,\nsecret.avi\n#EXT-X-ENDLIST\n");
}

} // namespace

class RefusedInputsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;
    QString secret;

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        secret = makeTestClip(folder.path(), "secret.avi", 1);
        QVERIFY(!secret.isEmpty());
        runCapturedChild(realConverterPath(), {"-v", "error", "-f", "lavfi", "-i", "testsrc=s=320x240", "-frames:v",
                                               "1", folder.filePath("img001.png")},
                         4096);
        QVERIFY(fileBytes(folder.filePath("img001.png")).size() > 1024);
    }

    void refusesFilesThatReadOthers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");

        QTest::newRow("HLS playlist named as a video") << "holiday.mp4" << hlsPlaylist() << "an HLS playlist (hls)";
        QTest::newRow("concatenation list")
            << "list.mkv" << concatenationList("secret.avi") << "a concatenation list (concat)";
        QTest::newRow("DASH manifest")
            << "film.mpd"
            << paddedText("<?xml version=\"1.0\"?>\n<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\" "
                          "profiles=\"urn:mpeg:dash:profile:isoff-on-demand:2011\" "
                          "mediaPresentationDuration=\"PT1S\">\n",
                          "<!-- manifest -->",
                          "<Period><AdaptationSet><Representation id=\"1\" bandwidth=\"1\">"
                          "<BaseURL>secret.avi</BaseURL></Representation></AdaptationSet></Period></MPD>\n")
            << "a DASH manifest (dash)";
        QTest::newRow("image name that is a numbered pattern")
            << "img%03d.png" << fileBytes(folder.filePath("img001.png")) << "a sequence of other images";
    }

    void refusesFilesThatReadOthers()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);

        const QString path = folder.filePath(name);
        QVERIFY(writeFileBytes(path, content));
        const ConversionRow row = probedRow(name, path);
        QVERIFY(row.unsupported);
        QVERIFY2(row.errorText.contains(reason) && row.errorText.endsWith("only media files are read."),
                 qPrintable(row.errorText));
        QVERIFY(row.mediaInfo.isEmpty());
    }

    // The clip was probed as AVI; the playlist that replaced it before its conversion is
    // not followed, and nothing of the secret clip reaches the output folder.
    void theConversionReadsOnlyWhatWasProbed()
    {
        const QString path = folder.filePath("holiday.avi");
        QVERIFY(QFile::copy(secret, path));
        const ConversionRow row = probedRow("holiday.avi", path);
        QCOMPARE(row.rowState, RowState::Ready);
        QCOMPARE(row.media.container, QStringLiteral("avi"));
        QVERIFY(writeFileBytes(path, hlsPlaylist()));

        QTemporaryDir output;
        QVERIFY(output.isValid());
        StructuredCommand command = buildCommandLine(aviChoices(output.path(), "64", "48"), path);
        command.inputFormat = row.media.container;
        const ConverterCommand rendered = renderCommand(command);
        QVERIFY2(rendered.arguments.mid(0, 5)
                     == QStringList({"-protocol_whitelist", "file", "-format_whitelist", "avi", "-i"}),
                 qPrintable(rendered.arguments.join(' ')));

        const QList<ConversionOutcome> outcomes = convertTwoAtATime({FittedCommand {command, command}});
        QCOMPARE(outcomes.first().rowState, RowState::Failed);
        for (const QString &made : QDir(output.path()).entryList(QDir::Files))
            QVERIFY2(probeMedia(output.filePath(made)).durationText.isEmpty(), qPrintable(made));
    }
};

QTEST_GUILESS_MAIN(RefusedInputsTest)
#include "tst_refused_inputs.moc"
