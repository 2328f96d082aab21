// Sizes as users type them: decimal and binary units, a number alone in MB, and nothing
// else.

#include "text/SizeText.h"

#include <QTest>

// Runs readSizeText on each row of a table. Refused texts share one column with the sizes, as -1,
// which no accepted size can equal.
class SizeTextTest : public QObject
{
    Q_OBJECT

private slots:
    void readsSizes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("bytes"); // -1: not a size

        QTest::newRow("MB") << "8MB" << qint64(8'000'000);
        QTest::newRow("MB with a blank") << " 8 MB " << qint64(8'000'000);
        QTest::newRow("lower case") << "8mb" << qint64(8'000'000);
        // 7.5 * 1048576 = 7864320: the fraction is applied before the result becomes whole bytes.
        QTest::newRow("fraction of a MiB") << "7.5MiB" << qint64(7'864'320);
        QTest::newRow("kB") << "750kB" << qint64(750'000);
        QTest::newRow("KiB") << "750 KiB" << qint64(768'000);
        QTest::newRow("GB") << "1GB" << qint64(1'000'000'000);
        QTest::newRow("bytes") << "4096 B" << qint64(4096);
        QTest::newRow("a number alone is MB") << "25" << qint64(25'000'000);
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("unit alone") << "MB" << qint64(-1);
        QTest::newRow("negative") << "-8MB" << qint64(-1);
        QTest::newRow("exponent") << "1e3MB" << qint64(-1);
        QTest::newRow("unknown unit") << "8 TB" << qint64(-1);
        // Zero is refused rather than returned as a size of 0, and so is anything under one byte.
        QTest::newRow("nothing") << "0MB" << qint64(-1);
        QTest::newRow("less than a byte") << "0.5 B" << qint64(-1);
        // About 1e17 bytes would still fit in 64 bits, so the limit lies below what the type can
        // hold.
        QTest::newRow("beyond any file") << "99999999GB" << qint64(-1);
    }

    void readsSizes()
    {
        QFETCH(QString, text);
        QFETCH(qint64, bytes);

        // An empty optional becomes -1, to match the refused rows.
        QCOMPARE(readSizeText(text).value_or(-1), bytes);
    }
};

QTEST_GUILESS_MAIN(SizeTextTest)
#include "tst_size_text.moc"
