// The README's way of spreading a batch over several machines, run on this one: GNU
// parallel starts one tavrinmc-cli per file on the hosts of --sshlogin, here ":", the
// local host, which needs no ssh.

#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class ParallelHostsTest : public QObject
{
    Q_OBJECT

private slots:
    void oneProgramPerFileOnEachHost()
    {
        const QString parallel = QStandardPaths::findExecutable("parallel");
        QVERIFY2(!parallel.isEmpty(), "GNU parallel is missing: scripts/install-deps.sh installs it");
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString sources = work.filePath("sources");
        const QString out = work.filePath("out");
        QVERIFY(QDir().mkpath(sources) && QDir().mkpath(out));
        const QStringList names {"one.mov", "two words.mov", "-three.mov"};
        for (const QString &name : names)
            QVERIFY(!makeTestClip(sources, name, 1).isEmpty());

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // parallel keeps its own files in the home folder: the test's, here.
        environment.insert("HOME", work.path());
        environment.insert("XDG_CONFIG_HOME", work.filePath("config"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(sources);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(parallel, QStringList {"--will-cite", "--sshlogin", ":", "--halt", "never", CLI_TOOL,
                                             "--no-config", "-f", "wav", "-o", out, "--", "{}", ":::"}
                                    + names);
        QVERIFY(process.waitForFinished(120000));
        QVERIFY2(process.exitCode() == 0, process.readAll().constData());
        QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name),
                 QStringList({"-three.wav", "one.wav", "two words.wav"}));
    }
};

QTEST_GUILESS_MAIN(ParallelHostsTest)
#include "tst_parallel_hosts.moc"
