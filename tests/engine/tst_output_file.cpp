/*
 * Reserves output files through reserveOutputFile() in temporary folders and checks which name
 * comes back and what happened on disk. The table-driven test fills a folder from its row, takes a
 * snapshot, reserves, and compares the folder again with the new file left out. That comparison
 * shows that a reservation adds one empty file and leaves its neighbours as they were. Two further
 * tests cover an input that already has the composed name and a folder that does not exist.
 */
#include "engine/OutputFile.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The output file of a conversion is made new, at the composed name or the next free
// one, and never replaces anything.
class OutputFileTest : public QObject
{
    Q_OBJECT

private slots:
    void takesTheNextFreeName_data()
    {
        QTest::addColumn<QString>("composed");
        // The closing mark is a convention of this table alone: the test cuts it off before making
        // the entry.
        QTest::addColumn<QStringList>("existing"); // "name" a file, "name/" a folder, "name@" a dangling link
        QTest::addColumn<QString>("reserved");

        QTest::newRow("free") << "clip.avi" << QStringList {} << "clip.avi";
        QTest::newRow("a file of that name") << "clip.avi" << QStringList {"clip.avi"} << "clip (2).avi";
        QTest::newRow("a folder of that name") << "clip.avi" << QStringList {"clip.avi/"} << "clip (2).avi";
        QTest::newRow("a dangling link of that name") << "clip.avi" << QStringList {"clip.avi@"} << "clip (2).avi";
        QTest::newRow("the first numbers taken too")
            << "clip.avi" << QStringList {"clip.avi", "clip (2).avi", "clip (3).avi"} << "clip (4).avi";
        // A number already in the name is treated as part of it, so "clip (2)" becomes "clip (2)
        // (2)" and does not count on to "clip (3)".
        QTest::newRow("a name with a number already") << "clip (2).avi" << QStringList {"clip (2).avi"}
                                                      << "clip (2) (2).avi";
        QTest::newRow("a hidden file") << ".hidden.avi" << QStringList {".hidden.avi"} << ".hidden (2).avi";
        QTest::newRow("several full stops") << "a.b.avi" << QStringList {"a.b.avi"} << "a.b (2).avi";
        // A name at the file system's 255 bytes gives way to its number, between whole characters.
        const QString longest = QString(251, u'a') + ".avi";
        // 251 letters and ".avi" make 255 bytes. The number " (2)" takes 4 more, so 4 letters go:
        // 247 + 4 + 4 = 255.
        QTest::newRow("a name of 255 bytes") << longest << QStringList {longest} << QString(247, u'a') + " (2).avi";
        const QString longestAccented = QString(125, u'\u00e9') + "a.avi";
        // Here 125 × 2 + 1 + 4 = 255 bytes. Cutting exactly 4 would split an accented letter, so
        // 123 of them stay: 246 + 4 + 4 = 254 bytes, one short of the limit.
        QTest::newRow("a name of 255 bytes in two-byte characters")
            << longestAccented << QStringList {longestAccented} << QString(123, u'\u00e9') + " (2).avi";
    }

    void takesTheNextFreeName()
    {
        QFETCH(QString, composed);
        QFETCH(QStringList, existing);
        QFETCH(QString, reserved);

        QTemporaryDir folder;
        for (const QString &entry : existing) {
            if (entry.endsWith(u'/'))
                QVERIFY(QDir(folder.path()).mkdir(entry.chopped(1)));
            else if (entry.endsWith(u'@'))
                QVERIFY(QFile::link(folder.filePath("nowhere"), folder.filePath(entry.chopped(1))));
            else
                QVERIFY(QFile(folder.filePath(entry)).open(QIODevice::WriteOnly | QIODevice::NewOnly));
        }
        // Taken after the entries are made and before the reservation, so that any difference
        // later comes from reserveOutputFile() alone.
        const QMap<QString, QByteArray> before = folderSnapshot(folder.path());

        const ReservedOutput output = reserveOutputFile(folder.filePath(composed));

        QCOMPARE(output.path, folder.filePath(reserved));
        QVERIFY(output.failure.isEmpty());
        QVERIFY(QFileInfo(output.path).isFile());
        QCOMPARE(QFileInfo(output.path).size(), 0);
        QMap<QString, QByteArray> after = folderSnapshot(folder.path());
        after.remove(reserved);
        QCOMPARE(after, before);
    }

    // Converting into the input's own folder and format takes the next name: the input
    // is never the output.
    void neverTakesItsInput()
    {
        QTemporaryDir folder;
        const QString song = folder.filePath("song.mp3");
        QFile input(song);
        QVERIFY(input.open(QIODevice::WriteOnly) && input.write("ID3") == 3);
        // Closing flushes the three bytes to disk, so the comparison at the end reads real
        // content.
        input.close();
        QCOMPARE(reserveOutputFile(song).path, folder.filePath("song (2).mp3"));
        QCOMPARE(fileBytes(song), QByteArray("ID3"));
    }

    void saysWhyNoFileCouldBeMade()
    {
        QTemporaryDir folder;
        // The folder "gone" is never made, so creating a file in it has to fail at any name.
        const QString composed = folder.filePath("gone/clip.avi");
        const ReservedOutput output = reserveOutputFile(composed);
        QVERIFY(output.path.isEmpty());
        QVERIFY2(output.failure.contains("\"" + composed + "\"") && output.failure.contains("could not be created"),
                 qPrintable(output.failure));
    }
};

QTEST_GUILESS_MAIN(OutputFileTest)
#include "tst_output_file.moc"
