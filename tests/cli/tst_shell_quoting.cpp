// A dry run's command line pasted into a shell gives ffmpeg each argument exactly as the
// run would: the shell itself reads the quoted words back.

#include "cli/ShellQuoting.h"

#include <QProcess>
#include <QTest>

class ShellQuotingTest : public QObject
{
    Q_OBJECT

private slots:
    void shellReadsEachArgumentBack_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::newRow("plain path") << "/in/clip.mov";
        QTest::newRow("blank") << "/in/a b.mov";
        QTest::newRow("single quotes") << "/in/it's 'q'.mov";
        QTest::newRow("double quote and dollar") << "/in/\"$HOME\" `x` \\n.mov";
        QTest::newRow("leading dash") << "-x.mov";
        QTest::newRow("glob and semicolon") << "*.mov; rm -rf ~";
        QTest::newRow("non-ASCII") << "/in/Grüße 日本.mov";
        QTest::newRow("empty") << "";
        QTest::newRow("line break") << "a\nb";
    }

    void shellReadsEachArgumentBack()
    {
        QFETCH(QString, argument);
        QProcess shell;
        // printf writes each argument after the first between brackets.
        shell.start("sh", {"-c", shellCommandLine("printf", {"[%s]", argument})});
        QVERIFY(shell.waitForFinished());
        QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()), u'[' + argument + u']');
    }

    void plainArgumentsStayReadable()
    {
        QCOMPARE(shellCommandLine("/usr/bin/ffmpeg", {"-i", "/in/clip.mov", "-f", "avi"}),
                 QString("/usr/bin/ffmpeg -i /in/clip.mov -f avi"));
    }
};

QTEST_GUILESS_MAIN(ShellQuotingTest)
#include "tst_shell_quoting.moc"
