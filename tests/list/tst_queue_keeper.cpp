// The keeper saves the list once for every burst of changes that matter and never for
// progress; what it saved comes back into a new list as resumedRows says.

#include "list/ConversionList.h"
#include "list/ProbeQueue.h"
#include "list/QueueKeeper.h"

#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Sets only the path, the name and the state; all other fields keep their defaults, so the row has
// no job of its own and no output.
ConversionRow readyRow(const QString &path)
{
    ConversionRow row;
    row.inputPath = path;
    row.displayName = QFileInfo(path).fileName();
    row.rowState = RowState::Ready;
    return row;
}

// A refused text reads as an empty list, so a polling comparison simply tries again until a good
// save is there. Callers that index the result compare sources() first, since at(0) on an empty
// list would abort.
QList<SavedRow> savedRows(const QString &path)
{
    const SavedQueueReading reading = savedQueueFromText(fileBytes(path));
    return reading.rows.value_or(QList<SavedRow>());
}

// Shows each row as file name and state number, in list order, so one comparison checks order and
// state together: "b.wav 0" is converting, -1 is Ready and -3 is Completed.
QStringList sources(const QList<SavedRow> &rows)
{
    QStringList shown;
    for (const SavedRow &row : rows)
        shown.append(QFileInfo(row.row.inputPath).fileName() + ' ' + QString::number(qint32(row.row.rowState)));
    return shown;
}

} // namespace

class QueueKeeperTest : public QObject
{
    Q_OBJECT

private slots:
    void savesChangesThatMatterOnly()
    {
        QTemporaryDir folder;
        const QString state = folder.filePath("instance-1.json");
        ConversionList list;
        QueueKeeper keeper(list, state);
        list.appendRow(readyRow(folder.filePath("a.wav")));
        // The id stays with the row wherever it moves, while moveRow() takes positions.
        const quint64 converting = list.appendRow(readyRow(folder.filePath("b.wav")));
        list.appendRow(readyRow(folder.filePath("c.wav")));
        QVERIFY(!QFile::exists(state)); // a burst is saved once the event loop turns
        QTRY_COMPARE(sources(savedRows(state)), QStringList({"a.wav -1", "b.wav -1", "c.wav -1"}));

        // The part file must really exist before the row starts, because the saved row is expected
        // to carry this file's identity.
        const QString output = folder.filePath(".b.mp3.tavrinmc-Ab12Cd.part");
        QVERIFY(writeFileBytes(output, {}));
        // Moving position 0 to 2 turns a, b, c into b, c, a. The start follows in the same turn of
        // the event loop, so the next save has to show both changes.
        QVERIFY(list.moveRow(0, 2));
        list.startRow(converting, folder.filePath("b.mp3"), {}, output);
        QTRY_COMPARE(sources(savedRows(state)), QStringList({"b.wav 0", "c.wav -1", "a.wav -1"}));
        // The preceding comparison has already shown that there is a first row to look at.
        QCOMPARE(savedRows(state).at(0).reservedOutput, regularFileIdentity(output));

        // With the state file gone, any further save would show itself by creating the file again.
        QVERIFY(QFile::remove(state));
        list.showProgress(converting, {2, 40, std::nullopt});
        // The wait turns the event loop. Without it the check below would pass even if a save were
        // pending.
        QTest::qWait(50);
        QVERIFY(!QFile::exists(state));

        // Finishing does matter, so the file returns, and it holds the whole list in its moved
        // order, not just the changed row.
        list.finishRow(converting, {RowState::Completed, {}});
        QTRY_COMPARE(sources(savedRows(state)), QStringList({"b.wav -3", "c.wav -1", "a.wav -1"}));
    }

    // A row without settings of its own converts with the panel's as they were when it
    // started; killed meanwhile, it comes back with those, not with the panel's of later.
    void aConvertingRowKeepsTheSettingsItStartedWith()
    {
        QTemporaryDir folder;
        const QString state = folder.filePath("instance-1.json");
        ConversionList list;
        QueueKeeper keeper(list, state);
        const quint64 converting = list.appendRow(readyRow(folder.filePath("a.wav")));
        Job panelThen;
        panelThen.formatKey = QStringLiteral("ogg");
        // The job is handed to startRow() only; the row was appended without one. The "ogg" found
        // in the saved row can therefore come from nowhere but this start.
        list.startRow(converting, folder.filePath("a.ogg"), panelThen);
        QTRY_COMPARE(sources(savedRows(state)), QStringList({"a.wav 0"}));
        // Applies the restart rules to the saved rows directly, without a second list: the
        // converting row turns Ready and keeps the job that was saved with it.
        const QList<SavedRow> resumed = resumedRows(savedRows(state));
        QCOMPARE(resumed.at(0).row.rowState, RowState::Ready);
        QVERIFY(resumed.at(0).row.ownJob);
        QCOMPARE(resumed.at(0).row.ownJob->formatKey, QString("ogg"));

        // Once it is over, the row follows the panel again.
        list.finishRow(converting, {RowState::Completed, {}});
        QTRY_COMPARE(sources(savedRows(state)), QStringList({"a.wav -3"}));
        QVERIFY(!savedRows(state).at(0).row.ownJob);
    }

    // The new list takes the rows of its own state file first, then those of the other files
    // handed to resume(). Files that can't be used are reported without stopping the rest, and
    // everything taken over ends up saved in the list's own file.
    void resumesIntoANewList()
    {
        QTemporaryDir folder;
        const QString clip = makeTestClip(folder.path(), "clip.avi", 1);
        QVERIFY(!clip.isEmpty());
        const QString own = folder.filePath("instance-1.json");
        const QString orphan = folder.filePath("instance-2.json");
        // Rows to convert are examined anew: their sources are media.
        for (const char *source : {"a.wav", "b.wav"})
            QVERIFY(QFile::copy(clip, folder.filePath(source)));
        // Stands for the output of an interrupted conversion. Its identity is saved with the row
        // below, which is what lets resume() delete it.
        const QString partial = folder.filePath(".partial.mp3.tavrinmc-Ab12Cd.part");
        QVERIFY(writeFileBytes(partial, {}));
        ConversionRow converting = readyRow(folder.filePath("a.wav"));
        converting.rowState = RowState::Converting;
        converting.outputPath = folder.filePath("partial.mp3");
        converting.partPath = partial;
        Job ownJob;
        ownJob.formatKey = QStringLiteral("mp3");
        converting.ownJob = ownJob;
        ConversionRow examining = readyRow(clip);
        examining.rowState = RowState::Examining;
        // The converting row already holds its own copy with "mp3", so the variable can be reused
        // for the second row.
        ownJob.formatKey = QStringLiteral("flac");
        examining.ownJob = ownJob;
        // An empty string from writeSavedQueue() means success. The identity has to be read while
        // the part file still exists.
        QCOMPARE(writeSavedQueue(own, savedQueueText({{converting, regularFileIdentity(partial)},
                                                      {readyRow(folder.filePath("b.wav")), std::nullopt}})),
                 QString());
        QCOMPARE(writeSavedQueue(orphan, savedQueueText({{examining, std::nullopt}})), QString());
        // This is well-formed JSON of the accepted version, so it gets past the parser and is
        // refused for its relative source path.
        const QString hostile = folder.filePath("instance-3.json");
        QVERIFY(writeFileBytes(hostile, "{\"version\": 1, \"rows\": [{\"source\": \"relative\"}]}"));

        ConversionList list;
        ProbeQueue probes(list);
        QueueKeeper keeper(list, own);
        // A pipe in a state file's place would never end.
        const QString pipe = folder.filePath("instance-4.json");
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // Three files give two refusals, in the order the files were passed: the orphan is taken
        // over silently. The keeper's own file is read without being named here.
        const QStringList refusals = keeper.resume(probes, {orphan, hostile, pipe});
        QCOMPARE(refusals.size(), 2);
        QVERIFY2(refusals.at(0).contains("is not an absolute path"), qPrintable(refusals.at(0)));
        QVERIFY2(refusals.at(1).contains("is no file that can be read"), qPrintable(refusals.at(1)));
        QVERIFY(!QFile::exists(partial));
        // Rows that are still being examined would be saved in another state, so the probes have
        // to finish before all three can read -1.
        QTRY_COMPARE(probes.pendingCount(), 0);
        QTRY_COMPARE(sources(savedRows(own)), QStringList({"a.wav -1", "b.wav -1", "clip.avi -1"}));
        // Each row comes back with its own job, the one examined anew too.
        QCOMPARE(list.rows().at(0).ownJob->formatKey, QString("mp3"));
        QCOMPARE(list.rows().at(1).ownJob, std::nullopt);
        QCOMPARE(list.rows().at(2).ownJob->formatKey, QString("flac"));
    }

    void aFailedRowIsProbedBeforeItGoesAgain_data()
    {
        // The last two columns are what is expected after the probe: the row's state and the
        // container it found, which stays empty when the source is refused.
        QTest::addColumn<bool>("becamePlaylist");
        QTest::addColumn<RowState>("state");
        QTest::addColumn<QString>("demuxer");

        QTest::newRow("now a concatenation list") << true << RowState::Failed << QString();
        QTest::newRow("still the clip") << false << RowState::Ready << QString("avi");
    }

    // A failed row comes back without a probe, so without the demuxer its conversion is
    // held to: going again, it is probed first, and the probe decides whether it may.
    void aFailedRowIsProbedBeforeItGoesAgain()
    {
        QFETCH(bool, becamePlaylist);
        QFETCH(RowState, state);
        QFETCH(QString, demuxer);
        QTemporaryDir folder;
        QVERIFY(!makeTestClip(folder.path(), "clip.avi", 1).isEmpty());
        const QString source = folder.filePath("holiday.avi");
        // The copy can be overwritten later while clip.avi stays in place as the file that the
        // concatenation list names.
        QVERIFY(QFile::copy(folder.filePath("clip.avi"), source));
        ConversionRow failed = readyRow(source);
        failed.rowState = RowState::Failed;
        failed.errorText = QStringLiteral("Conversion failed!");
        const QString own = folder.filePath("instance-1.json");
        // The failed row is saved before its source is changed. The name still ends in .avi
        // afterwards, so only the content can tell the two cases apart.
        QCOMPARE(writeSavedQueue(own, savedQueueText({{failed, std::nullopt}})), QString());
        if (becamePlaylist)
            QVERIFY(writeFileBytes(source, concatenationList("clip.avi")));

        ConversionList list;
        ProbeQueue probes(list);
        QueueKeeper keeper(list, own);
        QCOMPARE(keeper.resume(probes, {}), QStringList());
        QCOMPARE(list.rows().at(0).rowState, RowState::Failed);
        QCOMPARE(list.rows().at(0).media.container, QString());

        // makeReady() leads to Examining here, not straight to Ready, as the row has no container
        // yet. The probe queue built on the list picks the row up without a further call.
        QVERIFY(list.makeReady(list.rows().at(0).id));
        QCOMPARE(list.rows().at(0).rowState, RowState::Examining);
        QTRY_COMPARE(probes.pendingCount(), 0);
        const ConversionRow &examined = list.rows().at(0);
        QCOMPARE(examined.rowState, state);
        QCOMPARE(examined.unsupported, becamePlaylist);
        QCOMPARE(examined.media.container, demuxer);
        // Checks both ways: the refused source must name the reason, and the unchanged clip must
        // not.
        QCOMPARE(examined.errorText.contains("a concatenation list (concat)"), becamePlaylist);
        QCOMPARE(examined.displayName, QString("holiday.avi"));
    }
};

// Runs the slots under a QCoreApplication, which gives the event loop that saving and probing rely
// on without needing a display.
QTEST_GUILESS_MAIN(QueueKeeperTest)
#include "tst_queue_keeper.moc"
