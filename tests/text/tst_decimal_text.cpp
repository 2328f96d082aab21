/*
 * Checks how text is read as integers, decimal numbers and clock times, and how doubles are cut to
 * int. Qt Test pairs each slot with the slot of the same name ending in _data: the latter fills a
 * table, the former runs once per row and fetches the columns by name. The values of a row must
 * follow the order and the exact types of its addColumn calls.
 */
#include "text/DecimalText.h"

#include <QTest>

#include <climits>
#include <limits>

class DecimalTextTest : public QObject
{
    Q_OBJECT

private slots:
    void readsIntegers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");

        QTest::newRow("plain") << "144" << 144;
        QTest::newRow("leading blanks and zeros") << " \t 0320" << 320;
        QTest::newRow("stops at the first other character") << "12.5" << 12;
        QTest::newRow("negative") << "-16" << -16;
        QTest::newRow("explicit plus") << "+7x" << 7;
        QTest::newRow("no digits") << "abc" << 0;
        QTest::newRow("sign alone") << "-" << 0;
        QTest::newRow("blank inside the number ends it") << "1 000" << 1;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("largest") << "2147483647" << INT_MAX;
        // Twenty digits overflow even 64 bits, so the reader has to clamp while it gathers digits,
        // not afterwards.
        QTest::newRow("beyond saturates") << "99999999999999999999" << INT_MAX;
        // The magnitude is one more than INT_MAX, so reading it as a positive int and then
        // negating would not reach this value.
        QTest::newRow("smallest") << "-2147483648" << INT_MIN;
        QTest::newRow("below saturates") << "-2147483649" << INT_MIN;
        // An Arabic-Indic three, which Unicode counts as a digit: only 0 to 9 may be taken.
        QTest::newRow("not a Western digit") << QString::fromUtf8("٣") << 0;
    }

    void readsIntegers()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(readDecimalInteger(text), value);
    }

    void readsDecimalNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");

        QTest::newRow("fraction") << "12.2" << 12.2;
        QTest::newRow("integer") << "128" << 128.0;
        QTest::newRow("leading blanks, trailing text") << "  7.95 kbit" << 7.95;
        QTest::newRow("point first") << ".5" << 0.5;
        QTest::newRow("point last") << "5." << 5.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("negative exponent") << "-25E-1" << -2.5;
        // An e belongs to the number only when digits follow; otherwise the number ends before it.
        QTest::newRow("exponent without digits is not taken") << "3e" << 3.0;
        QTest::newRow("no digits") << "abc" << 0.0;
        QTest::newRow("point alone") << "." << 0.0;
        QTest::newRow("comma is not a point") << "12,5" << 12.0;
    }

    void readsDecimalNumbers()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // QCOMPARE allows doubles a tiny relative difference, so 12.2 need not match to the last
        // bit. Where 0 is expected, the result must be exactly 0.
        QCOMPARE(readDecimalNumber(text), value);
    }

    void readsClockTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("seconds");

        QTest::newRow("minutes and seconds") << "00:03:25" << qint64(205);
        QTest::newRow("one hour") << "01:00:00" << qint64(3600);
        // 2 * 3600 + 1 * 60 + 5 = 7265.
        QTest::newRow("every part counts") << "02:01:05" << qint64(7265);
        QTest::newRow("hundredths stop the seconds") << "00:01:05.20" << qint64(65);
        // With one colon the first part still counts as hours and the 30 is dropped, giving 3600
        // and not 90 or 5400.
        QTest::newRow("a single colon counts only the hours") << "1:30" << qint64(3600);
        QTest::newRow("no colon") << "205" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("parts that are not numbers read as 0") << "N/A:xx:7" << qint64(7);
        // The product, 7730941129200, needs 64 bits, hence the cast before the multiplication.
        QTest::newRow("beyond 32 bits is not cut here") << "2147483647:00:00" << qint64(2147483647) * 3600;
        // The minutes are added to the negative hours: -3600 + 1800 = -1800.
        QTest::newRow("a sign belongs to the hours alone") << "-01:30:00" << qint64(-1800);
    }

    void readsClockTexts()
    {
        QFETCH(QString, text);
        QFETCH(qint64, seconds);
        QCOMPARE(readClockSeconds(text), seconds);
    }

    void truncatesTowardZero_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("integer");

        QTest::newRow("fraction dropped") << 12200.9 << 12200;
        QTest::newRow("negative toward zero") << -7.9 << -7;
        // C++ leaves the conversion of an out-of-range double to int undefined, so these rows need
        // a range check before the cast.
        QTest::newRow("above the range") << 1e12 << INT_MAX;
        QTest::newRow("below the range") << -1e12 << INT_MIN;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << INT_MAX;
    }

    void truncatesTowardZero()
    {
        QFETCH(double, value);
        QFETCH(int, integer);
        QCOMPARE(truncateToInteger(value), integer);
    }
};

QTEST_GUILESS_MAIN(DecimalTextTest)
#include "tst_decimal_text.moc"
