#include "engine/run/PartFile.h"
#include "text/PartFileName.h"

#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The output of a conversion is written into a part file of its own and takes the composed
// name or the next free one, never replacing anything.
class OutputFileTest : public QObject
{
    Q_OBJECT

private slots:
    void takesTheNextFreeName_data()
    {
        QTest::addColumn<QString>("composed");
        QTest::addColumn<QStringList>("existing"); // "name" a file, "name/" a folder, "name@" a dangling link
        QTest::addColumn<QString>("reserved");

        QTest::newRow("free") << "clip.avi" << QStringList {} << "clip.avi";
        QTest::newRow("a file of that name") << "clip.avi" << QStringList {"clip.avi"} << "clip (2).avi";
        QTest::newRow("a folder of that name") << "clip.avi" << QStringList {"clip.avi/"} << "clip (2).avi";
        QTest::newRow("a dangling link of that name") << "clip.avi" << QStringList {"clip.avi@"} << "clip (2).avi";
        QTest::newRow("the first numbers taken too")
            << "clip.avi" << QStringList {"clip.avi", "clip (2).avi", "clip (3).avi"} << "clip (4).avi";
        QTest::newRow("a name with a number already") << "clip (2).avi" << QStringList {"clip (2).avi"}
                                                      << "clip (2) (2).avi";
        QTest::newRow("a hidden file") << ".hidden.avi" << QStringList {".hidden.avi"} << ".hidden (2).avi";
        QTest::newRow("several full stops") << "a.b.avi" << QStringList {"a.b.avi"} << "a.b (2).avi";
        // A name at the file system's 255 bytes gives way to its number, between whole characters.
        const QString longest = QString(251, u'a') + ".avi";
        QTest::newRow("a name of 255 bytes") << longest << QStringList {longest} << QString(247, u'a') + " (2).avi";
        const QString longestAccented = QString(125, u'\u00e9') + "a.avi";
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
        const QMap<QString, QByteArray> before = folderSnapshot(folder.path());

        QString failure;
        const std::shared_ptr<PartFile> output = PartFile::reserveFor(folder.filePath(composed), failure);

        QVERIFY2(output, qPrintable(failure));
        QCOMPARE(output->finalPath(), folder.filePath(reserved));
        const QFileInfo part(output->partPath());
        QVERIFY(part.isFile());
        QCOMPARE(part.size(), 0);
        QCOMPARE(part.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFile::Permissions());
        QVERIFY2(isPartFileName(part.fileName()), qPrintable(part.fileName()));
        QVERIFY(part.fileName().toUtf8().size() <= 255);
        QMap<QString, QByteArray> after = folderSnapshot(folder.path());
        after.remove(part.fileName());
        QCOMPARE(after, before);

        // Whole, it takes its name; the part file is gone.
        QVERIFY(writeFileBytes(output->partPath(), "whole"));
        QCOMPARE(output->publish(), std::nullopt);
        QCOMPARE(fileBytes(folder.filePath(reserved)), QByteArray("whole"));
        QVERIFY(!QFileInfo::exists(part.filePath()));
    }

    // Converting into the input's own folder and format takes the next name: the input
    // is never the output.
    void neverTakesItsInput()
    {
        QTemporaryDir folder;
        const QString song = folder.filePath("song.mp3");
        QFile input(song);
        QVERIFY(input.open(QIODevice::WriteOnly) && input.write("ID3") == 3);
        input.close();
        QString failure;
        QCOMPARE(PartFile::reserveFor(song, failure)->finalPath(), folder.filePath("song (2).mp3"));
        QCOMPARE(fileBytes(song), QByteArray("ID3"));
    }

    void saysWhyNoFileCouldBeMade()
    {
        QTemporaryDir folder;
        const QString composed = folder.filePath("gone/clip.avi");
        QString failure;
        QVERIFY(!PartFile::reserveFor(composed, failure));
        QVERIFY2(failure.contains("\"" + composed + "\"") && failure.contains("could not be created"),
                 qPrintable(failure));
    }

    // The same file twice gives name.ext, then name (2).ext, in start order, though neither
    // has its name on disk until it is whole; let go, a name is free again.
    void runningConversionsKeepTheirNames()
    {
        QTemporaryDir folder;
        const QString composed = folder.filePath("clip.mkv");
        QString failure;
        std::shared_ptr<PartFile> first = PartFile::reserveFor(composed, failure);
        std::shared_ptr<PartFile> second = PartFile::reserveFor(composed, failure);
        QCOMPARE(first->finalPath(), composed);
        QCOMPARE(second->finalPath(), folder.filePath("clip (2).mkv"));
        const QString firstPart = first->partPath();
        first.reset();
        QVERIFY(!QFileInfo::exists(firstPart));
        QCOMPARE(PartFile::reserveFor(composed, failure)->finalPath(), composed);
    }

    // A name taken while the conversion ran is not replaced: the output takes the next free one.
    void aNameTakenMeanwhileIsNotReplaced()
    {
        QTemporaryDir folder;
        const QString composed = folder.filePath("clip.mkv");
        QString failure;
        const std::shared_ptr<PartFile> output = PartFile::reserveFor(composed, failure);
        QVERIFY(writeFileBytes(composed, "someone else's"));
        QVERIFY(writeFileBytes(output->partPath(), "ours"));
        QCOMPARE(output->publish(), std::nullopt);
        QCOMPARE(output->finalPath(), folder.filePath("clip (2).mkv"));
        QCOMPARE(fileBytes(composed), QByteArray("someone else's"));
        QCOMPARE(fileBytes(output->finalPath()), QByteArray("ours"));
        // Private while written, whole it has the permissions the user's umask gives.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        struct stat published {};
        QCOMPARE(::stat(QFile::encodeName(output->finalPath()).constData(), &published), 0);
        QCOMPARE(published.st_mode & 0777, 0666 & ~mask);
    }

    // The first output into a folder removes the part files a killed program left there, and
    // nothing else: not a running conversion's (it holds a lock), not one just made, not a
    // file named otherwise.
    void leftoversOfAKilledRunGo()
    {
        QTemporaryDir folder;
        const QString left = folder.filePath(".clip.mkv.tavrinmc-Ab12Cd.part");
        const QString running = folder.filePath(".song.mp3.tavrinmc-Ef34Gh.part");
        const QString young = folder.filePath(".talk.opus.tavrinmc-Ij56Kl.part");
        const QString usersOwn = folder.filePath(".notes.tavrinmc-Mn78Op.partial");
        const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-7200);
        for (const QString &path : {left, running, young, usersOwn}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("half") == 4 && file.flush());
            if (path != young)
                QVERIFY(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
        }
        const int held = ::open(QFile::encodeName(running).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) == 0);

        QString failure;
        QVERIFY(PartFile::reserveFor(folder.filePath("new.mkv"), failure));
        ::close(held);

        QVERIFY(!QFileInfo::exists(left));
        for (const QString &kept : {running, young, usersOwn})
            QCOMPARE(fileBytes(kept), QByteArray("half"));
    }

    void partFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isPart");
        QTest::newRow("a part file") << ".clip.mkv.tavrinmc-a1B2c3.part" << true;
        QTest::newRow("not hidden") << "clip.mkv.tavrinmc-a1B2c3.part" << false;
        QTest::newRow("five random characters") << ".clip.mkv.tavrinmc-a1B2c.part" << false;
        QTest::newRow("another ending") << ".clip.mkv.tavrinmc-a1B2c3.partx" << false;
        QTest::newRow("a user's file") << "clip.mkv" << false;
    }

    void partFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, isPart);
        QCOMPARE(isPartFileName(name), isPart);
    }
};

QTEST_GUILESS_MAIN(OutputFileTest)
#include "tst_output_file.moc"
