/*
 * Checks how typed times become microseconds, how a start and an end combine into a span, and how
 * microseconds are written back as seconds. A single time is either a value or an empty optional.
 * A span reading has three outcomes: a span, a refusal text for the user, or neither when both
 * fields are blank. The last test feeds written text back to the reader, which ties the two
 * directions together.
 */
#include "text/TimeSpan.h"

#include <QTest>

#include <optional>

using MaybeTime = std::optional<qint64>;
// QTest needs the metatype to store an optional in a column; a row then states a refused time as
// MaybeTime().
Q_DECLARE_METATYPE(MaybeTime)

class TimeSpanTest : public QObject
{
    Q_OBJECT

private slots:
    void readsTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<MaybeTime>("microseconds");

        QTest::newRow("seconds") << "65" << MaybeTime(65000000);
        QTest::newRow("seconds with decimals") << "65.5" << MaybeTime(65500000);
        QTest::newRow("to the microsecond") << "0.000001" << MaybeTime(1);
        QTest::newRow("minutes and seconds") << "1:05" << MaybeTime(65000000);
        QTest::newRow("hours, minutes, seconds") << "0:01:05.5" << MaybeTime(65500000);
        // The cast matters: 7200 * 1000000 = 7200000000 does not fit in 32 bits.
        QTest::newRow("hours count") << "2:00:00" << MaybeTime(qint64(7200) * 1000000);
        QTest::newRow("blanks around") << " 1:05 " << MaybeTime(65000000);
        // After a colon a part may not pass 59, although seconds on their own may, as in 65 above.
        QTest::newRow("seconds past 59 after a colon") << "1:75" << MaybeTime();
        QTest::newRow("minutes past 59 after hours") << "1:60:00" << MaybeTime();
        // Finer than a microsecond is refused, not rounded.
        QTest::newRow("seven decimals") << "1.0000001" << MaybeTime();
        QTest::newRow("negative") << "-5" << MaybeTime();
        QTest::newRow("a unit") << "5s" << MaybeTime();
        QTest::newRow("comma for point") << "5,5" << MaybeTime();
        QTest::newRow("four parts") << "1:1:1:1" << MaybeTime();
        // Seconds alone have no limit of 59 but do have an upper one: this is about 277,777 hours.
        QTest::newRow("beyond ten thousand hours") << "999999999" << MaybeTime();
    }

    void readsTimes()
    {
        QFETCH(QString, text);
        QFETCH(MaybeTime, microseconds);
        QCOMPARE(readMediaTime(text), microseconds);
    }

    void readsSpans_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<qint64>("startMicroseconds");
        QTest::addColumn<MaybeTime>("endMicroseconds");
        QTest::addColumn<QString>("refusal");

        QTest::newRow("both") << "1:05" << "1:10.25" << qint64(65000000) << MaybeTime(70250000) << "";
        // A missing end stays an empty optional in the span, while a missing start becomes 0, as
        // the next row shows.
        QTest::newRow("start alone") << "3" << "" << qint64(3000000) << MaybeTime() << "";
        QTest::newRow("end alone") << "" << "2.5" << qint64(0) << MaybeTime(2500000) << "";
        // In refused rows the two microsecond columns are fillers, since readsSpans compares them
        // only when there is a span.
        QTest::newRow("bad start") << "abc" << "" << qint64(0) << MaybeTime()
                                   << "The start \"abc\" is not a time: write seconds (65.5), minutes and seconds "
                                      "(1:05) or hours, minutes and seconds (0:01:05.5).";
        QTest::newRow("bad end") << "" << "1:2:3:4" << qint64(0) << MaybeTime()
                                 << "The end \"1:2:3:4\" is not a time: write seconds (65.5), minutes and seconds "
                                    "(1:05) or hours, minutes and seconds (0:01:05.5).";
        // Compared as times, not as text: 1:05 is 65 seconds, so 60 comes before it. The message
        // quotes both as they were typed.
        QTest::newRow("end before start") << "1:05" << "60" << qint64(0) << MaybeTime()
                                          << "The end (60) is not after the start (1:05).";
        // Both are five seconds in different spellings, and an empty span is refused like a
        // reversed one.
        QTest::newRow("end at start") << "5" << "0:05" << qint64(0) << MaybeTime()
                                      << "The end (0:05) is not after the start (5).";
        // The start was left blank, so the message shows the 0 that stands for it.
        QTest::newRow("end at the file's start") << "" << "0" << qint64(0) << MaybeTime()
                                                 << "The end (0) is not after the start (0).";
    }

    void readsSpans()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(qint64, startMicroseconds);
        QFETCH(MaybeTime, endMicroseconds);
        QFETCH(QString, refusal);
        const TimeSpanReading reading = readTimeSpan(start, end);
        QCOMPARE(reading.refusal, refusal);
        // In this table exactly one of span and refusal is set.
        QCOMPARE(reading.span.has_value(), refusal.isEmpty());
        if (reading.span)
            QCOMPARE(*reading.span, (TimeSpan {startMicroseconds, endMicroseconds}));
    }

    // Stands apart from the table because its result has neither span nor refusal, which
    // readsSpans would reject. The blank in the end field shows that blanks count as nothing
    // typed.
    void noTimesAreTheWholeFile()
    {
        const TimeSpanReading reading = readTimeSpan(u"", u" ");
        QVERIFY(!reading.span);
        QVERIFY(reading.refusal.isEmpty());
    }

    void writesSecondsAsFfmpegTakesThem_data()
    {
        QTest::addColumn<qint64>("microseconds");
        QTest::addColumn<QString>("text");

        QTest::newRow("whole") << qint64(3000000) << "3";
        QTest::newRow("half") << qint64(65500000) << "65.5";
        // Written in plain decimals, since an exponent such as 1e-06 would not be read back.
        // Trailing zeros are dropped, so 65500000 gives 65.5.
        QTest::newRow("one microsecond") << qint64(1) << "0.000001";
        QTest::newRow("zero") << qint64(0) << "0";
    }

    void writesSecondsAsFfmpegTakesThem()
    {
        QFETCH(qint64, microseconds);
        QFETCH(QString, text);
        QCOMPARE(secondsText(microseconds), text);
        // The round trip must return the same count of microseconds, so the text may not lose a
        // digit.
        QCOMPARE(readMediaTime(text), MaybeTime(microseconds));
    }
};

QTEST_APPLESS_MAIN(TimeSpanTest)
#include "tst_time_span.moc"
