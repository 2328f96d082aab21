#include "list/FolderFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// The files a folder added whole brings: its tree, without what is hidden and without
// what lies outside it.
class FolderFilesTest : public QObject
{
    Q_OBJECT

private:
    static void touch(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private slots:
    void walksTheTreeAndStaysInside()
    {
        QTemporaryDir outside;
        touch(outside.filePath("elsewhere.avi"));
        QTemporaryDir top;
        const QString root = top.filePath("Holiday");
        touch(root + "/b.mov");
        touch(root + "/a.mov");
        touch(root + "/day 1/clip.avi");
        touch(root + "/day 1/morning/sea.mkv");
        touch(root + "/day 2/notes.txt");
        touch(root + "/.hidden.mov");
        touch(root + "/.cache/thumb.avi");
        QVERIFY(QFile::link(outside.filePath("elsewhere.avi"), root + "/link out.avi"));
        QVERIFY(QFile::link(outside.path(), root + "/folder link out"));
        QVERIFY(QFile::link(root + "/a.mov", root + "/day 2/link in.mov"));
        QVERIFY(QFile::link(root, root + "/day 1/loop"));
        QVERIFY(QFile::link(root + "/missing", root + "/dangling.avi"));
        QCOMPARE(::mkfifo(QFile::encodeName(root + "/pipe.avi").constData(), 0600), 0);

        QStringList listed;
        for (const NamedFile &file : filesInFolder(root)) {
            listed << file.displayName + " -> " + file.outputSubfolder;
            QVERIFY(!file.keepIfUnsupported);
            QVERIFY(QFileInfo(file.path).isAbsolute());
            QVERIFY(file.path.endsWith(file.displayName));
        }
        QCOMPARE(listed, QStringList({"a.mov -> ", "b.mov -> ", "day 1/clip.avi -> day 1",
                                      "day 1/morning/sea.mkv -> day 1/morning", "day 2/link in.mov -> day 2",
                                      "day 2/notes.txt -> day 2"}));
    }

    void aFolderThatIsNotThereBringsNothing()
    {
        QTemporaryDir top;
        QVERIFY(filesInFolder(top.filePath("gone")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(FolderFilesTest)
#include "tst_folder_files.moc"
