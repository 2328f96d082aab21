/*
 * Checks that program output decodes as UTF-8, with bytes that form no valid sequence kept one by
 * one as the Latin-1 characters of the same number. No byte is dropped or replaced by a marker, so
 * file names in an older encoding stay readable. Each row pairs raw bytes with the text expected
 * from decodeOutputText.
 */
#include "text/OutputText.h"

#include <QTest>

class OutputTextTest : public QObject
{
    Q_OBJECT

private slots:
    void decodesProgramOutput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");

        QTest::newRow("ASCII") << QByteArray("size=  1536kB\r\n") << QString("size=  1536kB\r\n");
        // The literal is split before the 1 because a hex escape takes as many hex digits as
        // follow: \x9c1 would be read as one number.
        QTest::newRow("UTF-8 file name")
            << QByteArray("/home/zo\xc3\xab/clip \xe2\x80\x9c" "1\xe2\x80\x9d.avi")
            << QString::fromUtf8("/home/zoë/clip “1”.avi");
        QTest::newRow("four-byte sequence") << QByteArray("\xf0\x9f\x8e\xac") << QString::fromUtf8("🎬");
        QTest::newRow("Latin-1 bytes keep their numbers")
            << QByteArray("caf\xe9 \x80\xff") << QString("caf") + QChar(0xe9) + " " + QChar(0x80) + QChar(0xff);
        // The fallback works per byte, not for the whole text: C3 A9 decodes as one é, and the
        // lone E9 gives another.
        QTest::newRow("valid and invalid in one text")
            << QByteArray("\xc3\xa9\xe9") << QString(QChar(0xe9)) + QChar(0xe9);
        QTest::newRow("sequence cut at the end")
            << QByteArray("ab\xe2\x82") << QString("ab") + QChar(0xe2) + QChar(0x82);
        // These two bytes would spell a plain slash in a longer form than needed, which UTF-8
        // forbids.
        QTest::newRow("overlong form is not UTF-8")
            << QByteArray("\xc0\xaf") << QString(QChar(0xc0)) + QChar(0xaf);
        QTest::newRow("encoded surrogate is not UTF-8")
            << QByteArray("\xed\xa0\x80") << QString(QChar(0xed)) + QChar(0xa0) + QChar(0x80);
        // The bytes would give U+110000, one past the last code point.
        QTest::newRow("beyond U+10FFFF is not UTF-8")
            << QByteArray("\xf4\x90\x80\x80") << QString(QChar(0xf4)) + QChar(0x90) + QChar(0x80) + QChar(0x80);
        // The length is given because a byte array built from a bare literal ends at the first
        // NUL.
        QTest::newRow("NUL kept") << QByteArray("a\0b", 3) << QString(QChar(u'a')) + QChar(0) + QChar(u'b');
        QTest::newRow("empty") << QByteArray() << QString();
    }

    void decodesProgramOutput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeOutputText(bytes), text);
    }
};

QTEST_GUILESS_MAIN(OutputTextTest)
#include "tst_output_text.moc"
