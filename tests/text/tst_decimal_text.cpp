#include "text/DecimalText.h"

#include <QTest>

#include <climits>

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
        QTest::newRow("beyond saturates") << "99999999999999999999" << INT_MAX;
        QTest::newRow("smallest") << "-2147483648" << INT_MIN;
        QTest::newRow("below saturates") << "-2147483649" << INT_MIN;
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
        QTest::newRow("exponent without digits is not taken") << "3e" << 3.0;
        QTest::newRow("no digits") << "abc" << 0.0;
        QTest::newRow("point alone") << "." << 0.0;
        QTest::newRow("comma is not a point") << "12,5" << 12.0;
    }

    void readsDecimalNumbers()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(readDecimalNumber(text), value);
    }
};

QTEST_GUILESS_MAIN(DecimalTextTest)
#include "tst_decimal_text.moc"
