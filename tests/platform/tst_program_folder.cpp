/*
 * Checks that programFolderOf() cuts a path after its last slash and keeps that slash, and that
 * runningProgramFolder() gives the folder of the running test program in the same form.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>

class ProgramFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void keepsTheFinalSlash_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("folder");

        QTest::newRow("installed") << "/usr/bin/tavrinmc" << "/usr/bin/";
        QTest::newRow("another file name") << "/opt/media tools/TavrinMC.exe" << "/opt/media tools/";
        QTest::newRow("at the root") << "/tavrinmc" << "/";
        // The C++ literal holds one backslash. On Unix it is an ordinary character of a name, so
        // the path must not be cut there.
        QTest::newRow("a backslash is part of a name") << "/home/a\\b/tavrinmc" << "/home/a\\b/";
    }

    void keepsTheFinalSlash()
    {
        QFETCH(QString, executable);
        QFETCH(QString, folder);
        QCOMPARE(programFolderOf(executable), folder);
    }

    // The test program carries a name of its own, not the converter's.
    void findsTheRunningExecutablesFolder()
    {
        const QString folder = runningProgramFolder();
        QVERIFY(folder.endsWith(u'/'));
        // Canonical paths are compared so that symbolic links and the final slash make no
        // difference.
        QCOMPARE(QFileInfo(folder).canonicalFilePath(),
                 QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath());
    }
};

QTEST_GUILESS_MAIN(ProgramFolderTest)
#include "tst_program_folder.moc"
