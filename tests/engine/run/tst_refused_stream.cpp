/*
 * Checks that refusedStreamText finds, in what ffmpeg wrote, the line where a container refuses a
 * codec and turns it into advice for the user. The codec comes from that line and the container
 * from the ending of the output path; output without such a line gives no text. The data function
 * fills the table and Qt Test runs the test function once per row.
 */
#include "engine/run/RefusedStream.h"

#include <QTest>

class RefusedStreamTest : public QObject
{
    Q_OBJECT

private slots:
    void namesTheCodecAndTheContainer_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("outputPath");
        QTest::addColumn<QString>("text"); // empty: none

        // As ffmpeg 5.1 ends: the refusal, then its consequences and the stream mapping.
        const QByteArray noTag = "[ipod @ 0x55a0db4283c0] Could not find tag for codec mp2 in stream #0, codec not "
                                 "currently supported in container\nCould not write header for output file #0 "
                                 "(incorrect codec parameters ?): Invalid argument\nError initializing output "
                                 "stream 0:1 -- \nStream mapping:\n  Stream #0:1 -> #0:0 (copy)\n";
        // This refusal gives the codec as a number alone, so the expected text depends on a
        // translation: 94213 becomes mov_text.
        const QByteArray subtitle = "[matroska @ 0x55d6c963f900] Subtitle codec 94213 is not supported.\nCould not "
                                    "write header for output file #0 (incorrect codec parameters ?): Function not "
                                    "implemented\n";
        QTest::newRow("a codec the container has no tag for")
            << noTag << "/out/song.m4a"
            << "The .m4a container cannot hold \"mp2\" streams: choose a codec that converts the stream, or another "
               "format.";
        // Only the last extension names the container: song.m4a.m4a gives .m4a, not .m4a.m4a.
        QTest::newRow("the container of a doubled extension") << noTag << "/out/song.m4a.m4a"
                                                              << "The .m4a container cannot hold \"mp2\" streams: "
                                                                 "choose a codec that converts the stream, or "
                                                                 "another format.";
        QTest::newRow("MP4 timed text in Matroska")
            << subtitle << "/out/film.mkv"
            << "The .mkv container cannot hold \"mov_text\" subtitles as they are: choose another format.";
        // No name is expected for 95000, so the number itself goes into the sentence. The .mka
        // comes from the path, as ffmpeg's line says just matroska.
        QTest::newRow("a subtitle codec known by its number only")
            << QByteArray("[matroska @ 0x1] Subtitle codec 95000 is not supported.\n") << "/out/film.mka"
            << "The .mka container cannot hold \"subtitle codec number 95000\" subtitles as they are: choose "
               "another format.";
        QTest::newRow("any other failure") << QByteArray("Svt[error]: Instance 1: Source Height must be at least "
                                                         "64\nConversion failed!\n")
                                           << "/out/film.mkv" << QString();
    }

    void namesTheCodecAndTheContainer()
    {
        QFETCH(QByteArray, output);
        QFETCH(QString, outputPath);
        QFETCH(QString, text);
        // value_or turns an absent text into an empty one, which is how the last row expects none.
        QCOMPARE(refusedStreamText(output, outputPath).value_or(QString()), text);
    }
};

QTEST_GUILESS_MAIN(RefusedStreamTest)
#include "tst_refused_stream.moc"
