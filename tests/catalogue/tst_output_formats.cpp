#include "catalogue/OutputFormats.h"

#include <QTest>

class OutputFormatsTest : public QObject
{
    Q_OBJECT

private slots:
    void findsFormatByWholeCaseSensitiveArgument_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("expected"); // -1: no format

        QTest::newRow("first of two vob rows") << "vob" << 21;
        QTest::newRow("ogg") << "ogg" << 25;
        QTest::newRow("ogg without video") << "ogg -vn" << 24;
        QTest::newRow("whole gif argument") << "gif -pix_fmt rgb24 -loop_output 0" << 14;
        QTest::newRow("first row") << "3g2" << 0;
        QTest::newRow("last row") << "alaw" << 50;
        QTest::newRow("avi") << "avi" << 8;
        QTest::newRow("capitals") << "AVI" << -1;
        QTest::newRow("OGG") << "OGG" << -1;
        QTest::newRow("muxer name of gif alone") << "gif" << -1;
        QTest::newRow("trailing blank") << "avi " << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("extension, not argument") << "aac" << -1;
        QTest::newRow("matroska is the video format") << "matroska" << 51;
        QTest::newRow("webm") << "webm" << 52;
        QTest::newRow("mp4 stays the first catalogue's") << "mp4" << 19;
        QTest::newRow("m4a by its muxer") << "ipod" << 55;
        QTest::newRow("opus") << "opus" << 56;
        QTest::newRow("MKV without re-encoding") << "matroska -codec copy" << 58;
        QTest::newRow("audio only without re-encoding") << "matroska -acodec copy" << 59;
    }

    void findsFormatByWholeCaseSensitiveArgument()
    {
        QFETCH(QString, argument);
        QFETCH(int, expected);
        QCOMPARE(findFormatByArgument(argument).value_or(-1), expected);
    }

    void composesListTexts_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");

        QTest::newRow("first") << 0 << "3GP2 (.3g2)";
        QTest::newRow("extension unlike argument") << 3 << "AAC (ADTS) (.aac)";
        QTest::newRow("gif") << 14 << "GIF (.gif)";
        QTest::newRow("longest") << 44 << "U16LE (PCM UNSIGNED 16 BIT LITTLE ENDIAN) (.raw)";
        QTest::newRow("last of the first catalogue") << 50 << "ALAW (PCM A LAW) (.raw)";
        QTest::newRow("first added") << 51 << "MKV (Matroska Video) (.mkv)";
        QTest::newRow("four-letter extension") << 52 << "WebM (.webm)";
        QTest::newRow("last") << outputFormatCount - 1 << "Audio only, no re-encoding (.mka)";
        QTest::newRow("below the table") << -1 << "";
        QTest::newRow("beyond the table") << outputFormatCount << "";
    }

    void composesListTexts()
    {
        QFETCH(int, index);
        QFETCH(QString, expected);
        QCOMPARE(formatListText(index).toString(), expected);
    }

    void longestListTextFitsItsBuffer()
    {
        qsizetype longest = 0;
        for (int i = 0; i < outputFormatCount; ++i)
            longest = std::max(longest, formatListText(i).size());
        QCOMPARE(longest, qsizetype(48));
        QVERIFY(longest < formatListTextCapacity);
    }
};

QTEST_GUILESS_MAIN(OutputFormatsTest)
#include "tst_output_formats.moc"
