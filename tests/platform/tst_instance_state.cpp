/*
 * Checks how several InstanceState objects share one folder: each holds a state file of its own,
 * and a file whose owner has ended passes to a single successor. takeOverOrphans() hands such
 * files over, and releaseTakenOver() deletes them afterwards. The tests end an instance by
 * destroying its object.
 */
#include "platform/InstanceState.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Each object stands for one running instance: a lock held by one open file is refused to
// another, within one process as between two.
class InstanceStateTest : public QObject
{
    Q_OBJECT

private slots:
    void liveInstancesKeepTheirOwnFiles()
    {
        QTemporaryDir state;
        // This subfolder does not exist yet; the first instance has to make it.
        const QString folder = state.filePath("TavrinMC");
        const InstanceState first(folder);
        QVERIFY(first.isHeld());
        QVERIFY(writeFileBytes(first.statePath(), "first"));
        InstanceState second(folder);
        QVERIFY(second.isHeld());
        QVERIFY(second.statePath() != first.statePath());
        // The first instance still holds its file, so there is nothing to take over, and the
        // release that follows must leave that file alone.
        QCOMPARE(second.takeOverOrphans(), QStringList());
        second.releaseTakenOver();
        QCOMPARE(fileBytes(first.statePath()), QByteArray("first"));
    }

    void filesOfEndedInstancesAreTakenOverOnce()
    {
        QTemporaryDir state;
        // Held by pointer so that the test can end these two while the others go on.
        auto ended = std::make_unique<InstanceState>(state.path());
        auto alsoEnded = std::make_unique<InstanceState>(state.path());
        const QString endedFile = ended->statePath();
        const QString alsoEndedFile = alsoEnded->statePath();
        QVERIFY(writeFileBytes(endedFile, "a"));
        QVERIFY(writeFileBytes(alsoEndedFile, "b"));
        const InstanceState live(state.path());
        QVERIFY(writeFileBytes(live.statePath(), "live"));
        ended.reset();
        alsoEnded.reset();

        // The next instance gets the first free slot, with what its dead owner left.
        InstanceState next(state.path());
        QCOMPARE(next.statePath(), endedFile);
        QCOMPARE(next.takeOverOrphans(), QStringList({alsoEndedFile}));
        // The orphan now belongs to next, which has not released it yet, so a rival must not get
        // it as well.
        InstanceState rival(state.path());
        QCOMPARE(rival.takeOverOrphans(), QStringList());
        next.releaseTakenOver();
        QVERIFY(!QFile::exists(alsoEndedFile));
        QVERIFY(QFile::exists(live.statePath()));
        QVERIFY(QFile::exists(endedFile));
    }

    void unusableFolderIsToldInWords()
    {
        QTemporaryDir state;
        const QString notAFolder = state.filePath("file");
        QVERIFY(writeFileBytes(notAFolder, ""));
        // A regular file stands where the parent folder should be, so making the folder fails
        // whatever the user's permissions are.
        const InstanceState instance(notAFolder + "/TavrinMC");
        QVERIFY(!instance.isHeld());
        QVERIFY(instance.failure().contains("could not be made"));
        QCOMPARE(instance.statePath(), QString());
    }
};

QTEST_GUILESS_MAIN(InstanceStateTest)
#include "tst_instance_state.moc"
