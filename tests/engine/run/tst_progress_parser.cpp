/*
 * Checks how a piece of ffmpeg output is turned into numbers, in two tables. The first feeds
 * extractField, which returns the raw text between a start marker and the nearest end marker after
 * it; the second feeds parseProgressChunk, which gives a size in kilobytes and a percentage of the
 * given duration. Both answer with an empty optional when they find nothing usable, so the tests
 * compare presence first and the value afterwards.
 */
#include "engine/run/ProgressParser.h"

#include <QTest>

Q_DECLARE_METATYPE(RowState)

namespace {

// A progress line of ffmpeg 5.1, with the carriage return that ends it.
const QByteArray ffmpeg51Line =
    "frame=   20 fps=0.0 q=2.0 Lsize=      51kB time=00:00:02.01 bitrate= 208.5kbits/s speed=76.8x    \r";

// Newer builds write the size in KiB.
const QByteArray kibibyteLine =
    "frame=  250 fps=0.0 q=-1.0 Lsize=    1234KiB time=00:00:10.00 bitrate=1010.9kbits/s speed=  37x\r";

} // namespace

class ProgressParserTest : public QObject
{
    Q_OBJECT

private slots:
    void extractsFields_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("value");

        // The padding spaces are part of the value: extractField does not trim them.
        QTest::newRow("size in kB") << QByteArray("frame= 1 size=    1536kB time=9.65") << "size" << true << "    1536";
        QTest::newRow("size in KiB") << kibibyteLine << "size" << true << "    1234";
        QTest::newRow("nearer kB wins") << QByteArray("size=  12kB bitrate=3KiB") << "size" << true << "  12";
        QTest::newRow("nearer KiB wins") << QByteArray("size= 12KiB video:7kB") << "size" << true << " 12";
        // The marker "size=" also matches inside "Lsize=", so a line with that label is read too.
        QTest::newRow("end of a longer word") << ffmpeg51Line << "size" << true << "      51";
        QTest::newRow("no start marker") << QByteArray("frame= 1 time=9.65") << "size" << false << "";
        QTest::newRow("no end marker after the start") << QByteArray("kB size=    1536") << "size" << false << "";
        QTest::newRow("29 bytes fit") << "size=" + QByteArray(29, '7') + "kB" << "size" << true << QString(29, u'7');
        // One byte over the limit gives no value at all, not the first 29 bytes.
        QTest::newRow("30 bytes do not") << "size=" + QByteArray(30, '7') + "kB" << "size" << false << "";
        // The full stop is the end marker, so the fraction is cut off: 9.65 gives 9.
        QTest::newRow("time in seconds") << QByteArray("time=9.65 bitrate") << "time" << true << "9";
        QTest::newRow("time as a clock") << ffmpeg51Line << "time" << true << "00:00:02";
        QTest::newRow("time not known") << QByteArray("size=N/A time=N/A bitrate=N/A\r") << "time" << false << "";
        QTest::newRow("first occurrence counts") << QByteArray("time=1.0 time=2.0") << "time" << true << "1";
        // The lone B5 is taken as U+00B5, while C3 A9 is valid UTF-8 and gives the single
        // character U+00E9.
        QTest::newRow("bytes above 0x7F") << QByteArray("time=\xb5\xc3\xa9.") << "time" << true
                                          << QString(QChar(0xb5)) + QChar(0xe9);
    }

    void extractsFields()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, field);
        QFETCH(bool, found);
        QFETCH(QString, value);

        const std::optional<QString> extracted =
            field == "size" ? extractField(text, "size=", {"kB", "KiB"}) : extractField(text, "time=", {"."});
        // A mismatch returns from the function here, so the optional is dereferenced only when it
        // holds a value.
        QCOMPARE(extracted.has_value(), found);
        if (found)
            QCOMPARE(*extracted, value);
    }

    void readsProgress_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        // Rows write 100u and not 100, since the type of a cell must match that of its column.
        QTest::addColumn<quint32>("durationSeconds");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("newSizeKilobytes"); // as ffmpeg says it
        QTest::addColumn<int>("percent");

        // Whole seconds count: 9 * 100 / 100 = 9, the .65 being dropped.
        QTest::newRow("seconds, a tenth of the way") << QByteArray("size=    1536kB time=9.65") << 100u << true << 1536 << 9;
        QTest::newRow("all of it") << QByteArray("size=   10240kB time=100.04") << 100u << true << 10240 << 100;
        // The percentage is not capped: 101 seconds of 100 give 101.
        QTest::newRow("beyond the probed duration") << QByteArray("size=   10240kB time=101.20") << 100u << true << 10240 << 101;
        QTest::newRow("size without time") << QByteArray("size=    1536kB") << 100u << false << 0 << 0;
        QTest::newRow("time without size") << QByteArray("time=9.65 bitrate=1.2kbits/s") << 100u << false << 0 << 0;
        QTest::newRow("size without its unit") << QByteArray("size=    1536 time=9.65") << 100u << false << 0 << 0;
        QTest::newRow("1023 kB") << QByteArray("size=1023kB time=1.00") << 100u << true << 1023 << 1;
        QTest::newRow("1024 kB") << QByteArray("size=1024kB time=1.00") << 100u << true << 1024 << 1;
        QTest::newRow("2047 kB") << QByteArray("size=2047kB time=1.00") << 100u << true << 2047 << 1;
        // A duration of 0 means unknown: the size is still reported and the percentage stays 0.
        QTest::newRow("unknown duration") << QByteArray("size=2047kB time=50.00") << 0u << true << 2047 << 0;
        QTest::newRow("ffmpeg 5.1 clock time") << ffmpeg51Line << 2u << true << 51 << 100;
        // 1 * 60 + 5 = 65 seconds of 130, which is 50 percent.
        QTest::newRow("clock time of a minute and more") << QByteArray("size=512kB time=00:01:05.20") << 130u << true << 512 << 50;
        QTest::newRow("clock time of hours") << QByteArray("size=512kB time=01:30:00.00") << 10800u << true << 512 << 50;
        QTest::newRow("size in KiB") << kibibyteLine << 20u << true << 1234 << 50;
        // The first line decides: 1 second of 4 gives 25, where the second would give 4096 and 75.
        QTest::newRow("first line of several")
            << QByteArray("size=1024kB time=1.00 \rsize=4096kB time=3.00 \r") << 4u << true << 1024 << 25;
        // N/A as the size counts as 0 kilobytes and keeps the report, 3 seconds of 6 giving 50; a
        // number without its unit, as in "size without its unit", gives no report.
        QTest::newRow("a pass that writes no file") << QByteArray("size=N/A time=00:00:03.00 bitrate=N/A speed=8.1x")
                                                   << 6u << true << 0 << 50;
        QTest::newRow("negative time at the start") << QByteArray("size=0kB time=-00:00:00.05") << 2u << true << 0 << 0;
    }

    void readsProgress()
    {
        QFETCH(QByteArray, chunk);
        QFETCH(quint32, durationSeconds);
        QFETCH(bool, found);
        QFETCH(int, newSizeKilobytes);
        QFETCH(int, percent);

        const std::optional<ConversionProgress> report = parseProgressChunk(chunk, durationSeconds);
        QCOMPARE(report.has_value(), found);
        // The pace read from the same line has a table of its own (tst_remaining_time).
        if (found)
            QCOMPARE((std::pair {report->newSizeKilobytes, report->percent}), (std::pair {newSizeKilobytes, percent}));
    }
};

QTEST_GUILESS_MAIN(ProgressParserTest)
#include "tst_progress_parser.moc"
