/*
 * Builds small real folder trees in temporary directories and compares what filesInFolder lists
 * for them with exact expected lists. Ordinary files stand beside links, a pipe, hidden entries
 * and a name that is not valid text, so a wrongly listed entry shows up as an extra line. The rule
 * that decides whether a path lies below a folder is tested separately on plain strings. Each tree
 * belongs to one test and is deleted with its QTemporaryDir.
 */
#include "list/FolderFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The files a folder added whole brings: its tree, without what is hidden and without
// what lies outside it.
class FolderFilesTest : public QObject
{
    Q_OBJECT

private:
    // Creates an empty file along with its missing parent folders. It stands outside the slots so
    // that Qt Test does not run it as a test. A failed QVERIFY here marks the test as failed but
    // returns only from this helper.
    static void touch(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private slots:
    void walksTheTreeAndStaysInside()
    {
        // A second temporary directory, so that links to it really lead out of the folder being
        // walked.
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
        // QFile::link takes the target first and the new link second.
        QVERIFY(QFile::link(outside.filePath("elsewhere.avi"), root + "/link out.avi"));
        QVERIFY(QFile::link(outside.path(), root + "/folder link out"));
        QVERIFY(QFile::link(root + "/a.mov", root + "/day 2/link in.mov"));
        // Points back at the folder being walked; following it without noting where it leads would
        // never end.
        QVERIFY(QFile::link(root, root + "/day 1/loop"));
        // The target does not exist. Creating such a link still succeeds, but there is no file
        // behind it to list.
        QVERIFY(QFile::link(root + "/missing", root + "/dangling.avi"));
        // A named pipe with a media suffix: opening one to read can block until a writer comes, so
        // the name alone must not get it listed.
        QCOMPARE(::mkfifo(QFile::encodeName(root + "/pipe.avi").constData(), 0600), 0);

        QStringList listed;
        for (const NamedFile &file : filesInFolder(root)) {
            // Files directly in the folder have an empty subfolder, so their entries end right
            // after the arrow.
            listed << file.displayName + " -> " + file.outputSubfolder;
            QVERIFY(!file.keepIfUnsupported);
            QVERIFY(QFileInfo(file.path).isAbsolute());
            QVERIFY(file.path.endsWith(file.displayName));
        }
        // "day 2/link in.mov" is a.mov, listed once under its own name.
        QCOMPARE(listed, QStringList({"a.mov -> ", "b.mov -> ", "day 1/clip.avi -> day 1",
                                      "day 1/morning/sea.mkv -> day 1/morning", "day 2/notes.txt -> day 2"}));
    }

    // A folder and a file reached through links as well as by their own paths: each file
    // once, under its real path, so one output each.
    void eachFileOnceUnderItsRealPath()
    {
        QTemporaryDir top;
        const QString root = top.filePath("added");
        touch(root + "/a.mp4");
        touch(root + "/sub/b.mp4");
        // "asub" sorts before "sub", so a walk that kept the first spelling it met would list
        // "asub/b.mp4".
        QVERIFY(QFile::link(root + "/sub", root + "/asub"));
        QVERIFY(QFile::link(root + "/sub/b.mp4", root + "/blink.mp4"));

        QStringList listed;
        for (const NamedFile &file : filesInFolder(root))
            listed << file.displayName + " -> " + file.outputSubfolder + " @ " + file.path;
        // The temporary directory may itself be reached through a link, so the expected paths
        // start from its canonical form.
        QCOMPARE(listed, QStringList({"a.mp4 ->  @ " + QFileInfo(root).canonicalFilePath() + "/a.mp4",
                                      "sub/b.mp4 -> sub @ " + QFileInfo(root).canonicalFilePath() + "/sub/b.mp4"}));
    }

    // "clip\xff.mkv" decodes to the name of its sibling "clip\uFFFD.mkv": it is listed
    // refused, by its bytes, and the sibling once, as itself.
    void aNameThatIsNotTextIsListedRefused()
    {
        QTemporaryDir top;
        const QString root = top.filePath("added");
        touch(root + "/sub/clip\uFFFD.mkv");
        const QByteArray badName = QFile::encodeName(root) + "/sub/clip\xff.mkv";
        // The plain system call is needed because QFile takes a QString, which cannot carry the
        // byte 0xff. It creates no folders, so the touch call that makes "sub" has to come first.
        const int made = ::open(badName.constData(), O_WRONLY | O_CREAT, 0600);
        QVERIFY(made >= 0);
        ::close(made);

        QStringList listed;
        for (const NamedFile &file : filesInFolder(root))
            listed << file.displayName + " -> " + file.outputSubfolder + " | " + file.refusal;
        // Both entries begin with the same text, so sorting puts the one with the empty refusal
        // first, whichever order they were listed in.
        listed.sort();
        const QString name = "sub/clip\uFFFD.mkv -> sub | ";
        QCOMPARE(listed, QStringList({name, name + "\"clip\\xff.mkv\" is not valid UTF-8 text, so it cannot be "
                                                   "used as a file name; rename the file."}));
    }

    void namesAPathBelowTheFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("below"); // "<outside>" for none
        // "/" already ends in a slash, so one character is cut here, while "/srv" needs five:
        // "/srv/v/a.mp4" leaves "v/a.mp4".
        QTest::newRow("in the root folder") << "/a.mp4" << "/" << "a.mp4";
        QTest::newRow("deep in the root folder") << "/srv/v/a.mp4" << "/" << "srv/v/a.mp4";
        QTest::newRow("the root itself") << "/" << "/" << "";
        QTest::newRow("in a folder") << "/srv/v/a.mp4" << "/srv" << "v/a.mp4";
        // The text begins with "/srv", but the next character is "2" and not a slash, so the path
        // is outside. That differs from the empty string, which means the folder itself.
        QTest::newRow("a sibling sharing the prefix") << "/srv2/a.mp4" << "/srv" << "<outside>";
        QTest::newRow("the folder itself") << "/srv" << "/srv" << "";
    }

    void namesAPathBelowTheFolder()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, below);
        QCOMPARE(pathBelowFolder(path, folder).value_or("<outside>"), below);
    }

    void aFolderThatIsNotThereBringsNothing()
    {
        QTemporaryDir top;
        QVERIFY(filesInFolder(top.filePath("gone")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(FolderFilesTest)
#include "tst_folder_files.moc"
