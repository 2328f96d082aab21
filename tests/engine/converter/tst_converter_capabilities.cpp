/*
 * Checks how ffmpeg's printed listings become a ConverterCapabilities value. Most cases feed
 * parseCapabilities with text excerpts: an encoder table, a muxer table and, as an optional third
 * argument, the help of the GIF muxer. The two tables are shared constants, and the failing cases
 * are made by cutting or replacing parts of them, so a change to a row there reaches several
 * tests. A result counts as known when both tables yield entries, while the GIF help may be
 * missing. The last case runs the installed ffmpeg instead and so depends on the machine.
 */
#include "engine/converter/ConverterCapabilities.h"

#include "DebianGifMuxerHelp.h"

#include <QTest>

namespace {

// Excerpts in the layout ffmpeg prints them.
const QByteArray encoderTable = R"(Encoders:
 V..... = Video
 A..... = Audio
 S..... = Subtitle
 .F.... = Frame-level multithreading
 ..S... = Slice-level multithreading
 ...X.. = Codec is experimental
 ....B. = Supports draw_horiz_band
 .....D = Supports direct rendering method 1
 ------
 V....D libx264              libx264 H.264 / AVC / MPEG-4 AVC / MPEG-4 part 10 (codec h264)
 V..... libxvid              libxvidcore MPEG-4 part 2 (codec mpeg4)
 A....D ac3                  ATSC A/52A (AC-3)
 A..... aac                  AAC (Advanced Audio Coding)
 A..X.. vorbis               Vorbis
 A....D libvorbis            libvorbis (codec vorbis)
 A..... libopencore_amrnb    OpenCORE AMR-NB (Adaptive Multi-Rate Narrow-Band) (codec amr_nb)
 V..... h263_v4l2m2m         V4L2 mem2mem H.263 encoder wrapper (codec h263)
)";

// The last row names two muxers separated by a comma, and both "sdl" and "sdl2" are expected as
// separate entries. A line of dashes ends the legend here as in the encoder table, though it is
// shorter.
const QByteArray muxerTable = R"(File formats:
 D. = Demuxing supported
 .E = Muxing supported
 --
  E 3g2             3GP2 (3GPP2 file format)
 DE avi             AVI (Audio Video Interleaved)
  E sdl,sdl2        SDL2 output device
)";

} // namespace

class ConverterCapabilitiesTest : public QObject
{
    Q_OBJECT

private slots:
    void readsFfmpegTables()
    {
        // The two tables decide whether the answer is known; the third argument fills nothing but
        // gifMuxerOptions.
        const ConverterCapabilities capabilities = parseCapabilities(encoderTable, muxerTable, debianGifMuxerHelp);
        QVERIFY(capabilities.known);
        QCOMPARE(capabilities.encoders, QSet<QString>({"libx264", "libxvid", "ac3", "aac", "vorbis", "libvorbis",
                                                       "libopencore_amrnb", "h263_v4l2m2m"}));
        // The X in the fourth flag column of "A..X.. vorbis" puts it here. It stays in the full
        // encoder set too, so hasEncoder and hasStableEncoder differ for it.
        QCOMPARE(capabilities.experimentalEncoders, QSet<QString>({"vorbis"}));
        QVERIFY(capabilities.hasStableEncoder(u"libvorbis"));
        QVERIFY(!capabilities.hasStableEncoder(u"vorbis"));
        // A native encoder writes the codec of its name, a library encoder the one it names.
        QCOMPARE(capabilities.encodedCodecs,
                 QSet<QString>({"h264", "mpeg4", "ac3", "aac", "vorbis", "amr_nb", "h263"}));
        QCOMPARE(capabilities.muxers, QSet<QString>({"3g2", "avi", "sdl", "sdl2"}));
        QCOMPARE(capabilities.gifMuxerOptions, QSet<QString>({"loop", "final_delay"}));
        // The legends above the tables are no entries.
        QVERIFY(!capabilities.hasEncoder(u"="));
        // Read as rows, the legend lines would give "=" or "D." as names, so the parser has to
        // start after the dashes.
        QVERIFY(!capabilities.hasMuxer(u"D."));
    }

    void aMissingMuxerHelpLeavesTheRestKnown_data()
    {
        QTest::addColumn<QByteArray>("help");
        QTest::newRow("nothing printed") << QByteArray();
        QTest::newRow("a build without the GIF muxer") << QByteArray("Unknown format 'gif'.\n");
        // This help is well formed but lists no options, which must give the same empty set as no
        // help at all.
        QTest::newRow("a muxer without options")
            << QByteArray("Muxer gif [GIF Animation]:\n    Common extensions: gif.\n    Default video codec: rawvideo.\n");
    }

    void aMissingMuxerHelpLeavesTheRestKnown()
    {
        QFETCH(QByteArray, help);
        const ConverterCapabilities capabilities = parseCapabilities(encoderTable, muxerTable, help);
        QVERIFY(capabilities.known);
        QVERIFY(capabilities.hasMuxer(u"avi"));
        // An empty set is the only trace of the missing help; known stays true and the tables keep
        // their entries.
        QCOMPARE(capabilities.gifMuxerOptions, QSet<QString>());
    }

    void anAnswerWithoutEntriesTellsNothing_data()
    {
        QTest::addColumn<QByteArray>("encoders");
        QTest::addColumn<QByteArray>("muxers");
        QTest::newRow("nothing printed") << QByteArray() << QByteArray();
        QTest::newRow("no muxers") << encoderTable << QByteArray();
        QTest::newRow("a complaint instead of a table")
            << QByteArray("Unrecognized option 'encoders'.\n") << muxerTable;
        // The separator " ------" is 7 characters and its line break the eighth, so the cut keeps
        // the whole legend and drops every row below it.
        QTest::newRow("legend without entries") << encoderTable.left(encoderTable.indexOf(" ------") + 8)
                                                << muxerTable;
    }

    void anAnswerWithoutEntriesTellsNothing()
    {
        QFETCH(QByteArray, encoders);
        QFETCH(QByteArray, muxers);
        const ConverterCapabilities capabilities = parseCapabilities(encoders, muxers);
        QVERIFY(!capabilities.known);
        // One unusable table empties both sets: in the "no muxers" row the encoder table is
        // complete, yet its entries must not show up.
        QVERIFY(capabilities.encoders.isEmpty() && capabilities.muxers.isEmpty());
    }

    void pluginPackEncodersAreAllNeeded_data()
    {
        QTest::addColumn<QByteArray>("encoders");
        QTest::addColumn<bool>("offered");
        QTest::newRow("all four") << encoderTable << true;
        // Both texts are 8 characters long, so the description column stays where it was. The
        // leading space keeps the match on the name column.
        QTest::newRow("the old AAC encoder counts too")
            << QByteArray(encoderTable).replace(" aac    ", " libfaac") << true;
        // The row still ends in "(codec h264)", so the codec can still be encoded. The answer must
        // be false all the same, because the encoder's name is what counts.
        QTest::newRow("no H.264") << QByteArray(encoderTable).replace("libx264 ", "libx265 ") << false;
        QTest::newRow("no XviD") << QByteArray(encoderTable).replace("libxvid", "mpeg4  ") << false;
    }

    void pluginPackEncodersAreAllNeeded()
    {
        QFETCH(QByteArray, encoders);
        QFETCH(bool, offered);
        QCOMPARE(offersPluginPackEncoders(parseCapabilities(encoders, muxerTable)), offered);
        // A default-constructed value, as there is before ffmpeg has answered, must offer nothing.
        QVERIFY(!offersPluginPackEncoders(ConverterCapabilities {}));
    }

    void asksTheInstalledFfmpeg()
    {
        const ConverterCapabilities capabilities = askConverterCapabilities();
        QVERIFY(capabilities.known);
        // QVERIFY2 prints the name, since the line number alone would not tell which turn of the
        // loop failed.
        for (const char *encoder : {"mpeg4", "mp2", "pcm_s16le", "rawvideo"})
            QVERIFY2(capabilities.hasEncoder(QString::fromLatin1(encoder)), encoder);
        for (const char *muxer : {"avi", "mp4", "wav", "ogg", "matroska", "webm"})
            QVERIFY2(capabilities.hasMuxer(QString::fromLatin1(muxer)), muxer);
        QVERIFY(capabilities.experimentalEncoders.contains("sonic"));
        // What Debian 12's ffmpeg 5.1 lacks and has, which the catalogue's conversions
        // depend on.
        QVERIFY(capabilities.hasStableEncoder(u"aac") && capabilities.hasStableEncoder(u"libvorbis"));
        // These are codec names, not encoder names: ffmpeg writes mp3 through a library encoder,
        // so the codec noted at the end of the row has to be read.
        QVERIFY(capabilities.canEncodeCodec(u"vorbis") && capabilities.canEncodeCodec(u"mp3"));
        QVERIFY(!capabilities.hasEncoder(u"libfaac") && !capabilities.canEncodeCodec(u"amr_nb"));
        QVERIFY(!capabilities.hasMuxer(u"ffm"));
        QVERIFY(capabilities.gifMuxerOptions.contains("loop"));
    }
};

// Runs without a GUI application, so no display is needed. The moc file is included below because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(ConverterCapabilitiesTest)
#include "tst_converter_capabilities.moc"
