// How long a converting row still takes, as its status cell shows it, from the progress
// lines ffmpeg prints: the time reached, the speed, and the row's probed duration.

#include "engine/run/ProgressParser.h"
#include "list/ConversionList.h"

#include <QTest>

namespace {

// A progress line as ffmpeg 5.1 prints it.
QByteArray progressLine(const char *time, const char *speed)
{
    return QByteArray("frame=  143 fps= 45 q=5.4 size=     768kB time=") + time
        + " bitrate=1099.9kbits/s speed=" + speed + "    \r";
}

// A list whose one row, of the given duration, is converting.
struct ConvertingRow
{
    explicit ConvertingRow(quint32 durationSeconds)
    {
        ConversionRow row;
        row.durationSeconds = durationSeconds;
        list.appendRow(row);
        start();
    }

    void start()
    {
        list.startRow(list.rows().at(0).id, "/out/clip.avi");
    }

    // What the status cell shows beside the bar.
    QVariant timeLeft() const { return list.index(0, statusColumn).data(ConversionList::remainingTimeRole); }

    ConversionList list;
};

} // namespace

class RemainingTimeTest : public QObject
{
    Q_OBJECT

private slots:
    void showsTheTimeLeft_data()
    {
        QTest::addColumn<quint32>("durationSeconds");
        QTest::addColumn<QByteArrayList>("lines");
        QTest::addColumn<QString>("shown");

        const QString unknown = QStringLiteral("\u2014");
        QTest::newRow("no progress yet") << 100u << QByteArrayList() << unknown;
        QTest::newRow("a settled pace") << 100u << QByteArrayList {progressLine("00:00:04.00", "2.00x")} << "0:48";
        QTest::newRow("the latest line counts")
            << 100u
            << QByteArrayList {progressLine("00:00:02.00", "1.00x"), progressLine("00:00:10.00", "2.50x")}
            << "0:36";
        QTest::newRow("hours") << 7200u << QByteArrayList {progressLine("00:10:00.00", "0.5x")} << "3:40:00";
        QTest::newRow("rounded up") << 100u << QByteArrayList {progressLine("00:00:05.00", "1.5x")} << "1:04";
        QTest::newRow("padded speed") << 100u << QByteArrayList {progressLine("00:00:05.00", " 2.5x")} << "0:38";
        QTest::newRow("speed in exponent form")
            << 3600u << QByteArrayList {progressLine("00:40:00.00", "1.2e+03x")} << "0:01";
        QTest::newRow("seconds of older builds")
            << 100u << QByteArrayList {"size=    1536kB time=9.65 bitrate=1.2kbits/s speed=2.00x"} << "0:46";
        QTest::newRow("too early to tell") << 100u << QByteArrayList {progressLine("00:00:00.50", "1.00x")} << unknown;
        QTest::newRow("before the first frame")
            << 100u << QByteArrayList {progressLine("-577014:32:22.77", "N/A")} << unknown;
        QTest::newRow("speed unknown") << 100u << QByteArrayList {progressLine("00:00:05.00", "N/A")} << unknown;
        QTest::newRow("speed unknown after a known one")
            << 100u << QByteArrayList {progressLine("00:00:04.00", "2.00x"), progressLine("00:00:05.00", "N/A")}
            << unknown;
        // Newer builds print the unknown time as N/A: the line is no progress at all.
        QTest::newRow("a line without a time changes nothing")
            << 100u
            << QByteArrayList {progressLine("00:00:04.00", "2.00x"), "size=  768kB time=N/A bitrate=N/A speed=N/A"}
            << "0:48";
        QTest::newRow("unknown duration") << 0u << QByteArrayList {progressLine("00:00:04.00", "2.00x")} << unknown;
        QTest::newRow("at the probed end") << 10u << QByteArrayList {progressLine("00:00:10.00", "2.00x")} << unknown;
        QTest::newRow("past the probed end")
            << 10u << QByteArrayList {progressLine("00:00:10.40", "2.00x")} << unknown;
        // The time reached stays while ffmpeg goes on: its speed falls.
        QTest::newRow("stalled for a moment")
            << 100u << QByteArrayList {progressLine("00:00:10.00", "2.00x"), progressLine("00:00:10.00", "1.25x")}
            << "1:12";
        QTest::newRow("stalled")
            << 100u << QByteArrayList {progressLine("00:00:10.00", "2.00x"), progressLine("00:00:10.00", "1.00x")}
            << unknown;
        QTest::newRow("going again after a stall")
            << 100u
            << QByteArrayList {progressLine("00:00:10.00", "2.00x"), progressLine("00:00:10.00", "1.00x"),
                               progressLine("00:00:12.00", "1.00x")}
            << "1:28";
        QTest::newRow("far too slow to say")
            << 360000u << QByteArrayList {progressLine("00:00:01.00", "0.01x")} << unknown;
    }

    void showsTheTimeLeft()
    {
        QFETCH(quint32, durationSeconds);
        QFETCH(QByteArrayList, lines);
        QFETCH(QString, shown);

        ConvertingRow converting(durationSeconds);
        // As the worker does: only progress is reported.
        for (const QByteArray &line : lines) {
            if (const std::optional<ConversionProgress> progress = parseProgressChunk(line, durationSeconds))
                converting.list.showProgress(converting.list.rows().at(0).id, *progress);
        }

        QCOMPARE(converting.timeLeft().toString(), shown);
    }

    // Trimmed, the conversion writes 20 of the file's 100 seconds: the span is what is left
    // to do, of which the row shows its share and its time.
    void aTrimmedRowCountsItsSpan()
    {
        ConvertingRow converting(100);
        converting.list.showProgress(converting.list.rows().at(0).id,
                                     *parseProgressChunk(progressLine("00:00:04.00", "2.00x"), 20));
        QCOMPARE(converting.timeLeft().toString(), QString("0:08"));
        QCOMPARE(converting.list.rows().at(0).percent, 20);
    }

    // A row that starts again starts its estimate afresh; a row that is not converting
    // shows no time.
    void onlyAConvertingRowShowsItsTime()
    {
        ConvertingRow converting(100);
        converting.list.showProgress(converting.list.rows().at(0).id,
                                     *parseProgressChunk(progressLine("00:00:04.00", "2.00x"), 100));
        QCOMPARE(converting.timeLeft().toString(), QString("0:48"));

        converting.list.makeReady(converting.list.rows().at(0).id); // as a stopped run leaves it
        QVERIFY(!converting.timeLeft().isValid());
        converting.start();
        QCOMPARE(converting.timeLeft().toString(), QString("\u2014"));
    }
};

QTEST_GUILESS_MAIN(RemainingTimeTest)
#include "tst_remaining_time.moc"
