// The saved list read back is the list written; a text that is no saved list of ours is
// refused with a reason; at the next start only what had not completed comes back, and a
// partial output goes only when it is the very file that was reserved.

#include "list/SavedQueue.h"

#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Takes the name from the text after the last slash, so the path need not exist: "/clips/done.mkv"
// gives "done.mkv".
ConversionRow listedRow(const QString &path, RowState state)
{
    ConversionRow row;
    row.inputPath = path;
    row.displayName = path.section(u'/', -1);
    row.rowState = state;
    return row;
}

// Fills many fields with values that are easily damaged on the way through JSON: letters beyond
// ASCII, quotes, line breaks and integers too large for a double. It is also the valid base from
// which the refusal cases are made.
SavedRow richRow()
{
    ConversionRow row = listedRow(QStringLiteral("/clips/ä b.avi"), RowState::Converting);
    row.outputSubfolder = QStringLiteral("holiday/day 1");
    row.errorText = QStringLiteral("Error: \"quoted\"\nsecond line");
    row.mediaInfo = QStringLiteral("Video: h264, 640x480\nAudio: aac, 44100 Hz");
    row.durationText = QStringLiteral("0:01:05");
    row.durationSeconds = 65;
    // As a JSON number, 2^53 + 1 would come back as 2^53 and the round trip would no longer
    // compare equal.
    row.sizeBytes = (quint64(1) << 53) + 1; // more than a double holds
    row.newSizeKilobytes = 3 * 1024;
    row.partPath = QStringLiteral("/converted/holiday/day 1/.ä b.mp3.tavrinmc-Ab12Cd.part");
    Job job;
    job.sourcePath = row.inputPath;
    job.formatKey = QStringLiteral("mp3");
    job.outputFolder = QStringLiteral("/converted");
    job.outputSubfolder = row.outputSubfolder;
    row.ownJob = job;
    // The identity names the same path as partPath, and its last two numbers are beyond 2^53 as
    // well.
    return {row, ReservedFileIdentity {row.partPath, 2049, (quint64(1) << 60) + 7, 1765879200123456789}};
}

// The one-row saved list with the field of its row replaced (undefined: removed).
QByteArray rowWith(const QString &key, const QJsonValue &value)
{
    // Starts from a text that is accepted, so the one altered field is the only possible cause of
    // a refusal.
    QJsonObject document = QJsonDocument::fromJson(savedQueueText({richRow()})).object();
    QJsonArray rows = document["rows"].toArray();
    QJsonObject row = rows.at(0).toObject();
    if (value.isUndefined())
        row.remove(key);
    else
        row.insert(key, value);
    // toArray() and toObject() return copies. The changed row has to go back into the array, and
    // the array into the document, or the edit would be lost.
    rows.replace(0, row);
    document.insert("rows", rows);
    return QJsonDocument(document).toJson();
}

// Does at the top level what rowWith() does inside a row; insert() overwrites a key that is
// already there.
QByteArray documentWith(const QString &key, const QJsonValue &value)
{
    QJsonObject document = QJsonDocument::fromJson(savedQueueText({richRow()})).object();
    document.insert(key, value);
    return QJsonDocument(document).toJson();
}


} // namespace

class SavedQueueTest : public QObject
{
    Q_OBJECT

private slots:
    void readsBackWhatWasWritten()
    {
        // Has one row for each of the five states. Completed rows are written and read back like
        // the others; leaving them out is the work of resumedRows().
        const QList<SavedRow> rows {
            richRow(),
            {listedRow("/clips/ready.wav", RowState::Ready), std::nullopt},
            {listedRow("/clips/failed.mov", RowState::Failed), std::nullopt},
            {listedRow("/clips/done.mkv", RowState::Completed), std::nullopt},
            {listedRow("/clips/new.mp4", RowState::Examining), std::nullopt},
        };
        const SavedQueueReading reading = savedQueueFromText(savedQueueText(rows));
        QVERIFY2(reading.rows, qPrintable(reading.refusal));
        QCOMPARE(*reading.rows, rows);
        // An empty list is a valid reading with no rows in it, which differs from a refusal, where
        // rows is not set.
        QCOMPARE(savedQueueFromText(savedQueueText({})).rows, std::optional(QList<SavedRow>()));
    }

    void refusesWhatIsNoSavedList_data()
    {
        // The reason is a fragment that the refusal must contain, not its full wording.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("reason");

        QTest::newRow("no JSON") << QByteArray("{\"version\": 1, ") << "no JSON object";
        // This is valid JSON, but the top level has to be an object.
        QTest::newRow("an array") << QByteArray("[]") << "no JSON object";
        QTest::newRow("newer version") << documentWith("version", 2) << "version";
        // The version must be a number; the text "1" is refused although it looks the same.
        QTest::newRow("version as text") << documentWith("version", "1") << "version";
        QTest::newRow("rows missing") << documentWith("rows", QJsonValue::Null) << "no list of rows";
        // Rows are counted from 1 in the messages, so array index 0 is reported as "Row 1".
        QTest::newRow("row not an object") << documentWith("rows", QJsonArray {1}) << "Row 1 of the saved list is no object";
        QTest::newRow("source missing") << rowWith("source", QJsonValue::Undefined) << "\"source\" is missing";
        QTest::newRow("source relative") << rowWith("source", "clips/a.avi") << "\"source\" is not an absolute path";
        QTest::newRow("source a number") << rowWith("source", 5) << "\"source\" is not a text";
        QTest::newRow("source too long") << rowWith("source", "/" + QString(5000, u'a')) << "\"source\" is longer";
        // The null is joined on as a QChar because a string literal would end at it.
        QTest::newRow("null character") << rowWith("name", QString("a") + QChar(0) + "b") << "\"name\" holds a null";
        QTest::newRow("unknown state") << rowWith("state", "paused") << "\"state\" names no state";
        QTest::newRow("negative seconds") << rowWith("seconds", -1) << "\"seconds\" is not a whole number";
        QTest::newRow("fraction of seconds") << rowWith("seconds", 1.5) << "\"seconds\" is not a whole number";
        // Sizes are kept as text to hold all 64 bits, and only plain digits count: "12e3" is
        // refused even though it could be read as 12,000.
        QTest::newRow("size not digits") << rowWith("size", "12e3") << "\"size\" is not a whole number";
        QTest::newRow("flag as text") << rowWith("unsupported", "yes") << "\"unsupported\" is neither";
        QTest::newRow("job a list") << rowWith("job", QJsonArray {}) << "\"job\" is not an object";
        // The version and source of this job are fine, so its format is what gets refused. Only
        // the prefix is compared, which shows that the job's refusal is passed on with the number
        // of its row.
        QTest::newRow("job's format unknown")
            << rowWith("job", QJsonObject {{"version", 1}, {"source", "/a"}, {"format", "no such format"}})
            << "Row 1 of the saved list: ";
        QTest::newRow("output relative")
            << rowWith("output", QJsonObject {{"path", "out.mp3"}, {"device", "1"}, {"inode", "2"}})
            << "\"path\" is not an absolute path";
        QTest::newRow("output without a path") << rowWith("output", QJsonObject {}) << "\"output\" names no file";
        QTest::newRow("inode negative")
            << rowWith("output", QJsonObject {{"path", "/o.mp3"}, {"device", "1"}, {"inode", "-2"}})
            << "\"inode\" is not a whole number";
        // One byte over the limit, and all spaces. The size must be checked before parsing,
        // otherwise the reason would be "no JSON object".
        QTest::newRow("too large") << QByteArray(savedQueueCapacity + 1, ' ') << "larger than";
    }

    void refusesWhatIsNoSavedList()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, reason);
        const SavedQueueReading reading = savedQueueFromText(text);
        QVERIFY(!reading.rows);
        QVERIFY2(reading.refusal.contains(reason), qPrintable(reading.refusal));
    }

    // Four converting rows carry an output, and only one of these may be deleted: the file that is
    // still the reserved one. A replaced file, a symbolic link and a file without a part name must
    // all survive, while their rows come back all the same.
    void resumesWhatHadNotCompleted()
    {
        QTemporaryDir folder;
        const QString partial = folder.filePath(".a.mp3.tavrinmc-Ab12Cd.part");
        const QString replaced = folder.filePath(".b.mp3.tavrinmc-Ef34Gh.part");
        const QString linked = folder.filePath(".c.mp3.tavrinmc-Ij56Kl.part");
        const QString elsewhere = folder.filePath("user's own.mp3");
        QVERIFY(writeFileBytes(partial, "half"));
        QVERIFY(writeFileBytes(replaced, "reserved"));
        QVERIFY(writeFileBytes(elsewhere, "keep"));
        // All identities are read before the files are swapped below, as they would have been when
        // the outputs were reserved.
        const std::optional<ReservedFileIdentity> partialIdentity = regularFileIdentity(partial);
        const std::optional<ReservedFileIdentity> replacedIdentity = regularFileIdentity(replaced);
        // Taken from the link's target. Code that followed the link would find a matching
        // identity, so this case only holds if the link itself is looked at.
        const std::optional<ReservedFileIdentity> linkedIdentity = regularFileIdentity(elsewhere);
        QVERIFY(partialIdentity && replacedIdentity && linkedIdentity);
        // A forged row naming a user's file by its true identity: it is no part file.
        const std::optional<ReservedFileIdentity> forgedIdentity = regularFileIdentity(elsewhere);
        // The reserved file was replaced by another of the same name, which may well get
        // the number of its inode, and another reserved name is now a link to the user's
        // own file.
        QVERIFY(QFile::remove(replaced));
        // Path and device are the same again and the inode may be, so matching those three alone
        // could delete this file.
        QVERIFY(writeFileBytes(replaced, "someone else's"));
        QVERIFY(QFile::link(elsewhere, linked));

        // The identity is taken by value and its path set to the row's own. Row and identity then
        // agree on the path in every case, which leaves the file itself to make the difference.
        const auto converting = [](const QString &source, ReservedFileIdentity output, const QString &path) {
            ConversionRow row = listedRow(source, RowState::Converting);
            row.outputPath = path;
            row.partPath = path;
            row.newSizeKilobytes = 1024;
            output.path = path;
            return SavedRow {row, output};
        };
        // Six rows go in and five come out in the same order: the completed one is dropped, the
        // failed one stays Failed (-2) and the converting ones become Ready (-1).
        const QList<SavedRow> resumed = resumedRows({
            {listedRow("/clips/done.mkv", RowState::Completed), std::nullopt},
            converting("/clips/a.avi", *partialIdentity, partial),
            {listedRow("/clips/failed.mov", RowState::Failed), std::nullopt},
            converting("/clips/b.avi", *replacedIdentity, replaced),
            converting("/clips/c.avi", *linkedIdentity, linked),
            converting("/clips/d.avi", *forgedIdentity, elsewhere),
        });

        QStringList shown;
        for (const SavedRow &row : resumed) {
            shown.append(row.row.inputPath + ' ' + QString::number(qint32(row.row.rowState)));
            // Whether or not the file was deleted, no trace of the old output may stay on the row,
            // since the next conversion reserves a new one.
            QCOMPARE(row.row.outputPath, QString());
            QCOMPARE(row.row.partPath, QString());
            QCOMPARE(row.row.newSizeKilobytes, std::nullopt);
            QCOMPARE(row.reservedOutput, std::nullopt);
        }
        QCOMPARE(shown, QStringList({"/clips/a.avi -1", "/clips/failed.mov -2", "/clips/b.avi -1", "/clips/c.avi -1",
                                     "/clips/d.avi -1"}));
        QVERIFY(!QFile::exists(partial));
        QVERIFY(QFile::exists(replaced));
        // exists() follows links and would only report on the target, so the link itself is
        // checked.
        QVERIFY(QFileInfo(linked).isSymLink());
        // Both the link and the forged row lead to this file; its content shows that neither
        // caused it to be removed or overwritten.
        QCOMPARE(fileBytes(elsewhere), QByteArray("keep"));
    }

    void savesAtOnceOrNotAtAll()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("instance-1.json");
        const QByteArray text = savedQueueText({richRow()});
        // Success is an empty string. The bytes on disk must then be exactly the text that was
        // passed.
        QCOMPARE(writeSavedQueue(path, text), QString());
        QCOMPARE(fileBytes(path), text);
        // The folder "missing" is not there and is not created by the writer, so saving fails and
        // the returned text gives the reason.
        const QString failure = writeSavedQueue(folder.filePath("missing/instance-1.json"), text);
        QVERIFY2(failure.contains("could not be saved"), qPrintable(failure));
    }
};

// No window is needed; the tests work on texts and on files in temporary folders.
QTEST_GUILESS_MAIN(SavedQueueTest)
#include "tst_saved_queue.moc"
