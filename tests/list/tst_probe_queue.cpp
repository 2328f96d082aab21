// Adding files without holding up the window: rows listed at once, probed in parallel
// off the calling thread with the real ffmpeg, settling in place as their probes end.

#include "list/ConversionList.h"
#include "list/ProbeQueue.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

namespace {

QStringList statuses(const ConversionList &list)
{
    QStringList shown;
    for (int row = 0; row < list.rowCount(); ++row)
        shown << list.index(row, statusColumn).data().toString();
    return shown;
}

} // namespace

class ProbeQueueTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir media;
    QString clip;

private slots:
    void initTestCase()
    {
        QVERIFY(media.isValid());
        clip = makeTestClip(media.path(), "clip.avi", 1);
        QVERIFY(!clip.isEmpty());
    }

    // Forty files: every third is no media. All are listed at once, in order; the event
    // loop goes on while they are probed, and each row ends Ready or Unsupported in place.
    void listsAtOnceAndSettlesEachRowInPlace()
    {
        QStringList paths;
        QStringList expected;
        for (int i = 0; i < 40; ++i) {
            const QString path = media.filePath(QStringLiteral("file%1.avi").arg(i));
            if (i % 3 == 2) {
                QFile text(path);
                QVERIFY(text.open(QIODevice::WriteOnly) && text.write(QByteArray(4096, 'x')) == 4096);
                expected << "Unsupported";
            } else {
                QFile::remove(path);
                QVERIFY(QFile::copy(clip, path));
                expected << "Ready";
            }
            paths << path;
        }
        ConversionList list;
        ProbeQueue probes(list, 2);
        QSignalSpy examined(&probes, &ProbeQueue::allExamined);
        int ticks = 0;
        QTimer heartbeat;
        QObject::connect(&heartbeat, &QTimer::timeout, [&] { ++ticks; });
        heartbeat.start(5);

        probes.addPaths(paths);

        QCOMPARE(list.rowCount(), 40);
        QCOMPARE(statuses(list), QStringList(40, QStringLiteral("Examining…")));
        QCOMPARE(probes.pendingCount(), 40);
        QVERIFY(examined.wait(60000));
        QCOMPARE(statuses(list), expected);
        QCOMPARE(probes.pendingCount(), 0);
        for (int row = 0; row < 40; ++row) {
            QCOMPARE(list.rows().at(row).inputPath, paths[row]);
            QCOMPARE(list.index(row, fileNameColumn).data().toString(), QStringLiteral("file%1.avi").arg(row));
        }
        QCOMPARE(list.rows().at(0).durationSeconds, quint32(1));
        // The loop kept turning while forty probes ran.
        QVERIFY2(ticks > 1, qPrintable(QString::number(ticks)));
    }

    // A row removed or moved while being examined: the probe finds its row wherever it
    // went, and forgets a row that has gone.
    void probesFollowTheirRows()
    {
        ConversionList list;
        ProbeQueue probes(list, 1);
        QSignalSpy examined(&probes, &ProbeQueue::allExamined);
        probes.addFiles({{"a", clip}, {"b", media.filePath("missing")}, {"c", clip}});
        QVERIFY(list.removeRow(0));
        QVERIFY(list.moveRow(0, 1));
        QVERIFY(examined.wait(60000));

        QCOMPARE(list.rowCount(), 2);
        QCOMPARE(list.index(0, fileNameColumn).data().toString(), QString("c"));
        QCOMPARE(list.index(1, fileNameColumn).data().toString(), QString("b"));
        QCOMPARE(statuses(list), QStringList({"Ready", "Unsupported"}));
    }

    // A folder is walked off the calling thread: the call returns before its files are
    // listed, and a file given after it is listed after them, in the order given.
    void aFolderIsWalkedOffTheCallingThread()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QDir(folder.path()).mkpath("deep/er"));
        for (const QString &name : {QStringLiteral("a.avi"), QStringLiteral("deep/b.avi"), QStringLiteral("deep/er/c.avi")})
            QVERIFY(QFile::copy(clip, folder.filePath(name)));

        ConversionList list;
        ProbeQueue probes(list, 2);
        QSignalSpy examined(&probes, &ProbeQueue::allExamined);
        probes.addFilesAndFolders({folder.path()});
        probes.addFilesAndFolders({clip});
        QCOMPARE(list.rowCount(), 0);
        QCOMPARE(probes.walkingCount(), 2);

        QVERIFY(examined.wait(60000));
        QCOMPARE(examined.count(), 1);
        QStringList names;
        for (int row = 0; row < list.rowCount(); ++row)
            names << list.rows().at(row).displayName;
        QCOMPARE(names, QStringList({"a.avi", "deep/b.avi", "deep/er/c.avi", "clip.avi"}));
        QCOMPARE(statuses(list), QStringList({"Ready", "Ready", "Ready", "Ready"}));
    }

    // A refused file is listed Unsupported with its refusal, and never probed: the file
    // its path names is media, but the path does not stand for the file.
    void aRefusedFileIsNotProbed()
    {
        ConversionList list;
        ProbeQueue probes(list, 1);
        QSignalSpy examined(&probes, &ProbeQueue::allExamined);
        probes.addFiles({{"refused", clip, QString(), true, "not this one"}, {"probed", clip}});
        QVERIFY(examined.wait(60000));

        QCOMPARE(statuses(list), QStringList({"Unsupported", "Ready"}));
        QCOMPARE(list.rows().at(0).errorText, QString("not this one"));
        QVERIFY(list.rows().at(0).mediaInfo.isEmpty());
    }

    // A probe helper killed while a file is in its hands: that file's row says why, every
    // other row is probed as if nothing happened, and a new helper takes over.
    void aKilledHelperTouchesOnlyItsFile()
    {
        ConversionList list;
        ProbeQueue probes(list, 1);
        QSignalSpy examined(&probes, &ProbeQueue::allExamined);
        probes.addFiles({{"first", clip}});
        QVERIFY(examined.wait(60000));
        const QStringList helpers = childProcessIds();
        QCOMPARE(helpers.size(), 1);

        // Stopped, it answers nothing: the next file handed to it is the one it holds
        // when it is killed.
        const pid_t helper = pid_t(helpers.first().toInt());
        QCOMPARE(::kill(helper, SIGSTOP), 0);
        probes.addFiles({{"victim", clip}, {"second", clip}, {"third", clip}});
        QCOMPARE(::kill(helper, SIGKILL), 0);
        QVERIFY(examined.wait(60000));

        QCOMPARE(statuses(list), QStringList({"Ready", "Unsupported", "Ready", "Ready"}));
        QCOMPARE(list.rows().at(1).errorText,
                 QStringLiteral("The file could not be examined: its reader crashed (signal 9)."));
        QCOMPARE(list.rows().at(0).durationText, QStringLiteral("00:00:01"));
        QCOMPARE(list.rows().at(3).durationText, QStringLiteral("00:00:01"));
        const QStringList replaced = childProcessIds();
        QCOMPARE(replaced.size(), 1);
        QVERIFY(replaced != helpers);
    }

    // A queue that goes stops its probe helpers and waits for its threads.
    void aQueueThatGoesStopsItsProbes()
    {
        const EnvironmentOverride hanging("TAVRINMC_PROBE", writeStandIn(media.path(), "hang.sh", "exec sleep 600\n"));
        ConversionList list;
        {
            ProbeQueue probes(list, 2);
            probes.addPaths({clip, clip, clip});
            QTRY_COMPARE(childProcessIds().size(), 2);
        }
        QCOMPARE(childProcessIds(), QStringList());
        QCOMPARE(statuses(list), QStringList(3, QStringLiteral("Examining…")));
    }
};

QTEST_GUILESS_MAIN(ProbeQueueTest)
#include "tst_probe_queue.moc"
