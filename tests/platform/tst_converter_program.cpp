#include "platform/ConverterProgram.h"

#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class ConverterProgramTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests; each subfolder stands for one situation, and "empty" stays
    // without any program.
    void initTestCase()
    {
        QVERIFY(root.isValid());
        for (const char *name : {"beside", "beside-exe", "path", "empty", "not-executable"})
            QVERIFY(QDir(root.path()).mkdir(name));
        writeStandIn(root.filePath("beside"), "ffmpeg", "exit 0\n");
        writeStandIn(root.filePath("beside-exe"), "ffmpeg.exe", "exit 0\n");
        writeStandIn(root.filePath("path"), "ffmpeg", "exit 0\n");
        writeStandIn(root.filePath("path"), "ffmpeg-7", "exit 0\n");
        // QFile creates the file without execute permission, so it has the right name but cannot
        // be run.
        QFile plain(root.filePath("not-executable/ffmpeg"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }

    void findsTheProgramInOrder_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<QString>("searchFolder");
        QTest::addColumn<QString>("found"); // relative to the test folder

        // An explicit path is taken as it stands, so a missing file there does not start a search
        // elsewhere.
        QTest::newRow("chosen path wins, even when missing") << "/opt/ff/ffmpeg" << "beside" << "path" << "/opt/ff/ffmpeg";
        // ffmpeg-7 lies in "path" alone; the plain ffmpeg in "beside" must not win over the chosen
        // name.
        QTest::newRow("chosen bare name on the search path") << "ffmpeg-7" << "beside" << "path" << "path/ffmpeg-7";
        QTest::newRow("beside the executable") << "" << "beside" << "path" << "beside/ffmpeg";
        // "path" holds a plain ffmpeg as well, so the .exe name must be tried before the search
        // moves on.
        QTest::newRow("beside the executable, Windows name") << "" << "beside-exe" << "path" << "beside-exe/ffmpeg.exe";
        QTest::newRow("a file that cannot run does not count") << "" << "not-executable" << "path" << "path/ffmpeg";
        QTest::newRow("search path") << "" << "empty" << "path" << "path/ffmpeg";
    }

    void findsTheProgramInOrder()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, programFolder);
        QFETCH(QString, searchFolder);
        QFETCH(QString, found);

        const ConverterProgram program =
            findConverterProgram({chosen, root.filePath(programFolder), {root.filePath(searchFolder)}});
        // Expected values that start with a slash are complete paths; the others are completed
        // with the test folder.
        QCOMPARE(program.path, found.startsWith(u'/') ? found : root.filePath(found));
        QVERIFY(program.failure.isEmpty());
    }

    void explainsWhyNoneWasFound_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("explanation");

        QTest::newRow("nothing anywhere")
            << "" << QStringList {"ffmpeg was not found", "TAVRINMC_FFMPEG is not set", root.filePath("empty")};
        QTest::newRow("chosen name not on the search path")
            << "ffmpeg-9" << QStringList {"\"ffmpeg-9\"", "TAVRINMC_FFMPEG", "search path"};
    }

    void explainsWhyNoneWasFound()
    {
        QFETCH(QString, chosen);
        QFETCH(QStringList, explanation);

        const ConverterProgram program = findConverterProgram({chosen, root.filePath("empty"), {root.filePath("empty")}});
        QVERIFY(program.path.isEmpty());
        for (const QString &part : explanation)
            QVERIFY2(program.failure.contains(part), qPrintable(program.failure));
    }

    void followsTheEnvironment()
    {
        // The call without arguments must read the environment anew each time. An empty
        // TAVRINMC_FFMPEG counts as no choice, so the second lookup gets as far as PATH and finds
        // ffmpeg instead of ffmpeg-7.
        EnvironmentOverride chosen("TAVRINMC_FFMPEG", root.filePath("path/ffmpeg-7"));
        QCOMPARE(findConverterProgram().path, root.filePath("path/ffmpeg-7"));
        EnvironmentOverride unset("TAVRINMC_FFMPEG", "");
        EnvironmentOverride path("PATH", root.filePath("path"));
        QCOMPARE(findConverterProgram().path, root.filePath("path/ffmpeg"));
    }

private:
    QTemporaryDir root;
};

QTEST_GUILESS_MAIN(ConverterProgramTest)
#include "tst_converter_program.moc"
