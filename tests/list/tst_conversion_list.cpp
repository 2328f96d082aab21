// The conversion list as a model: files added and probed with the real ffmpeg, the
// rows' road through a run, and what views are told.

#include "catalogue/OutputFormats.h"
#include "job/PanelJob.h"
#include "list/ConversionList.h"

#include "TestSupport.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// A WAV file of the given total size: 8-bit mono samples at 8000 Hz after a 44-byte
// header, which ffmpeg reads as a file of a few hundredths of a second.
QString writeWave(const QString &path, int totalSize)
{
    // For 1025 bytes in all this leaves 981 samples, about 0.12 seconds at 8000 samples per
    // second.
    const int dataSize = totalSize - 44;
    QByteArray bytes("RIFF");
    // WAV stores its numbers with the lowest byte first, so the bytes are put in that order
    // whatever the machine's own order is.
    const auto le32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); bytes.append(b, 4); };
    const auto le16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); bytes.append(b, 2); };
    // The size in the header does not count the first 8 bytes, the "RIFF" mark and the size field
    // itself: 1025 bytes give 1017.
    le32(quint32(totalSize - 8));
    bytes.append("WAVEfmt ");
    le32(16);
    le16(1);    // PCM
    le16(1);    // mono
    le32(8000); // samples per second
    le32(8000); // bytes per second
    le16(1);    // block size
    le16(8);    // bits per sample
    bytes.append("data");
    le32(quint32(dataSize));
    // Unsigned 8-bit samples have their middle at 0x80, so this is silence.
    bytes.append(QByteArray(dataSize, char(0x80)));
    QFile file(path);
    // Failure is told by an empty path, which the caller checks before it uses the file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != totalSize)
        return QString();
    return path;
}

QString writeFileOfSize(const QString &path, qint64 size)
{
    // resize() sets the length without writing content, so even the row of 5 GiB needs no such
    // amount of data written. The file reads as zeros and is no media file.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        return QString();
    return path;
}

// Gives the cells as a view shows them, from the first column to the last, so one comparison
// covers a whole row.
QStringList shownRow(const ConversionList &list, int row)
{
    QStringList cells;
    for (int column = 0; column < list.columnCount(); ++column)
        cells << list.index(row, column).data().toString();
    return cells;
}

} // namespace

class ConversionListTest : public QObject
{
    Q_OBJECT

private:
    // One folder and one clip serve all tests. They only read the clip; a test that needs other
    // permissions works on a copy.
    QTemporaryDir media;
    QString clip;

    // Worked out from the file itself, because the size of an encoded clip can differ between
    // versions of ffmpeg.
    QString clipSize() const { return shownFileSize(clip); }

private slots:
    // Qt Test runs this once before the other tests, and a failure here keeps them from running
    // without a clip.
    void initTestCase()
    {
        QVERIFY(media.isValid());
        clip = makeTestClip(media.path(), "clip.avi", 2);
        QVERIFY(!clip.isEmpty());
    }

    void addsFilesInTheirOrderAndProbesThem()
    {
        ConversionList list;
        // The tester watches the model's signals and structure from here on and turns a broken
        // rule into a failure of this test.
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The name ends like a video's, so the folder has to be told from a file by looking at the
        // disk.
        QVERIFY(QDir(media.path()).mkpath("a folder.avi"));
        appendProbed(list, {clip, media.filePath("missing.avi"), media.filePath("a folder.avi")});

        QCOMPARE(list.rowCount(), 3);
        QCOMPARE(shownRow(list, 0), QStringList({"clip.avi", "00:00:02", clipSize(), "", "Ready"}));
        QCOMPARE(shownRow(list, 1), QStringList({"missing.avi", "", "0 kB", "", "Unsupported"}));
        QCOMPARE(shownRow(list, 2), QStringList({"a folder.avi", "", "0 kB", "", "Unsupported"}));
        const ConversionRow &ready = list.rows().at(0);
        QCOMPARE(ready.inputPath, clip);
        QCOMPARE(ready.durationSeconds, quint32(2));
        QVERIFY(ready.mediaInfo.contains("Stream #0:0"));
        const ConversionRow &unsupported = list.rows().at(1);
        QCOMPARE(unsupported.rowState, RowState::Failed);
        // A missing file and a folder look the same in the row, and only the error text tells them
        // apart.
        QCOMPARE(unsupported.errorText, "No such file: \"" + media.filePath("missing.avi") + "\".");
        QCOMPARE(list.rows().at(2).errorText, QString("Unsupported media format."));
        QVERIFY(unsupported.mediaInfo.isEmpty());
    }

    void probesOnlyFilesAboveTheThreshold_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("wave");
        QTest::addColumn<QStringList>("shown");

        // The content is a valid WAV file, so "Unsupported" comes from the size alone: probing
        // begins above 1024 bytes.
        QTest::newRow("1 024 bytes are not probed") << qint64(1024) << true
                                                    << QStringList {"file.wav", "", "1 kB", "", "Unsupported"};
        // One byte more and the file is probed. Its 0.12 seconds are shown as 00:00:00, and the
        // size is rounded up, from just over 1 kB to 2 kB.
        QTest::newRow("1 025 bytes are") << qint64(1025) << true
                                         << QStringList {"file.wav", "00:00:00", "2 kB", "", "Ready"};
        // Megabytes are cut off, not rounded: one byte short of 1 MB shows as 0.9 MB and not as 1
        // MB.
        QTest::newRow("just below a megabyte") << qint64(1048575) << false
                                               << QStringList {"file.wav", "", "0.9 MB", "", "Unsupported"};
        QTest::newRow("a megabyte") << qint64(1048576) << false
                                    << QStringList {"file.wav", "", "1 MB", "", "Unsupported"};
        // 5 × 1024 = 5120 MB. The size does not fit into 32 bits, where it would wrap to 1 GiB and
        // show as 1024 MB.
        QTest::newRow("beyond 4 GiB") << (qint64(5) << 30) << false
                                      << QStringList {"file.wav", "", "5120 MB", "", "Unsupported"};
    }

    void probesOnlyFilesAboveTheThreshold()
    {
        QFETCH(qint64, size);
        QFETCH(bool, wave);
        QFETCH(QStringList, shown);
        QTemporaryDir folder;
        const QString path = folder.filePath("file.wav");
        QVERIFY(!(wave ? writeWave(path, int(size)) : writeFileOfSize(path, size)).isEmpty());

        ConversionList list;
        list.appendRow(probedRow("file.wav", path));
        QCOMPARE(shownRow(list, 0), shown);
    }

    // A file that cannot be read says so, rather than calling its format unsupported.
    // Root reads everything, so a child that has given up root looks at the file.
    void anUnreadableFileSaysSo()
    {
        QTemporaryDir folder;
        QVERIFY(QFile::copy(clip, folder.filePath("locked.avi")));
        // The owner has no right to read either, so the test also holds when it is not run as
        // root.
        QVERIFY(QFile::setPermissions(folder.filePath("locked.avi"), QFileDevice::WriteOwner));
        // A temporary folder is open to its owner alone. The right to pass through lets the child
        // reach the file, so that the refusal comes from the file and not from the folder.
        QVERIFY(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                         | QFileDevice::ExeOther));
        int reply[2];
        QCOMPARE(::pipe(reply), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        // The child leaves by _exit() on both of its ways out, so no destructors run in it.
        // Otherwise its copy of the temporary folder object would delete the folder under the
        // parent.
        if (child == 0) {
            ::close(reply[0]);
            // The group has to change first, since a process that has given up root may no longer
            // change it.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(2);
            const ConversionRow row = probedRow("locked.avi", folder.filePath("locked.avi"));
            // Status and error text travel through the pipe as one line, with a bar between them
            // for the comparison at the end.
            const QByteArray said = (cellText(row, statusColumn) + u'|' + row.errorText).toUtf8();
            ::_exit(::write(reply[1], said.constData(), size_t(said.size())) == said.size() ? 0 : 3);
        }
        ::close(reply[1]);
        QFile answer;
        QVERIFY(answer.open(reply[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        // Reads until the end of the pipe, which comes once the child has gone. The parent closed
        // its own writing end before this, or the wait would not end.
        const QString said = QString::fromUtf8(answer.readAll());
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // Exit code 2 means that root could not be given up, 3 that the answer was not written
        // whole.
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QCOMPARE(said, QString("Unsupported|The file cannot be read: Permission denied."));
    }

    // A run's changes reach the views row by row, and the status cell carries the bar.
    void tellsViewsWhatARunChanges()
    {
        ConversionList list;
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        appendProbed(list, {clip, clip});
        // Set up after the rows are added, so it records only what the run changes.
        QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
        const QModelIndex status = list.index(1, statusColumn);
        // Rows are addressed by their id during a run, as their position in the list can change.
        const quint64 id = list.rows().at(1).id;

        list.startRow(id, media.filePath("out.avi"));
        QCOMPARE(status.data(ConversionList::progressRole), QVariant(0));
        // The first number is the size reached in kB, the second the percentage: 3 × 1024 kB show
        // as "3 MB".
        list.showProgress(id, {3 * 1024, 57});
        QCOMPARE(status.data(ConversionList::progressRole), QVariant(57));
        QCOMPARE(status.data(Qt::DisplayRole), QVariant("57%"));
        QCOMPARE(list.index(1, newSizeColumn).data(), QVariant("3 MB"));
        // Only a converting row has a value for the bar. For others the role is invalid, and a
        // view can tell from this that it should draw text.
        QVERIFY(!list.index(0, statusColumn).data(ConversionList::progressRole).isValid());
        list.finishRow(id, {RowState::Completed, QString()});
        QVERIFY(!status.data(ConversionList::progressRole).isValid());
        QCOMPARE(status.data(), QVariant("Completed"));

        // Starting and finishing change the whole row; progress only the cells it shows in,
        // and the same progress again nothing.
        const std::pair<QModelIndex, QModelIndex> wholeRow {list.index(1, 0), list.index(1, listColumnCount - 1)};
        // New size and status lie side by side, so one signal with a first and a last cell covers
        // both.
        const std::pair<QModelIndex, QModelIndex> progressCells {list.index(1, newSizeColumn), status};
        QList<std::pair<QModelIndex, QModelIndex>> told;
        for (const QList<QVariant> &change : changed)
            told.append({change.at(0).toModelIndex(), change.at(1).toModelIndex()});
        QCOMPARE(told, QList({wholeRow, progressCells, wholeRow}));
    }

    void sameProgressAgainRepaintsNothing()
    {
        ConversionList list;
        appendProbed(list, {clip});
        const quint64 id = list.rows().at(0).id;
        list.startRow(id, media.filePath("out.avi"));
        list.showProgress(id, {3 * 1024, 57});
        // Made after the first report of progress, so the repetition is the first thing it could
        // record.
        QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
        list.showProgress(id, {3 * 1024, 57});
        QCOMPARE(changed.size(), 0);
        list.showProgress(id, {3 * 1024, 58});
        QCOMPARE(changed.size(), 1);
        // The size is unchanged and only the percentage moved, so the change starts at the status
        // cell and leaves the size cell out.
        QCOMPARE(changed.at(0).at(0).toModelIndex(), list.index(0, statusColumn));
    }

    void aFailureReplacesTheErrorText()
    {
        ConversionList list;
        const quint64 id = list.appendRow(probedRow("clip.avi", clip));
        list.startRow(id, media.filePath("out.avi"));
        list.finishRow(id, failedConversion("Unknown encoder 'x'"));
        QCOMPARE(list.rows().at(0).errorText, QString("Unknown encoder 'x'"));
        QCOMPARE(list.index(0, statusColumn).data(), QVariant("Error"));
        // The path set by startRow() stays with the row after a failure.
        QCOMPARE(list.rows().at(0).outputPath, media.filePath("out.avi"));
    }

    // A stopped row, and a finished one to convert again, go back to Ready; the size they
    // reached stays shown. A file that could not be described cannot go again.
    void rowsGoBackToReady()
    {
        ConversionList list;
        appendProbed(list, {clip, clip, clip});
        const quint64 unsupported = list.appendRow(probedRow("missing.avi", media.filePath("missing.avi")));
        // Looks the id up by position at the moment of the call. This test never moves a row, so
        // the positions stay valid.
        const auto idOf = [&list](int row) { return list.rows().at(row).id; };
        list.startRow(idOf(0), media.filePath("out0.avi"));
        list.finishRow(idOf(0), {RowState::Completed, QString()});
        list.startRow(idOf(1), media.filePath("out1.avi"));
        // Row 1 is left converting at 30%, while row 0 is completed and row 2 has failed: three
        // different states to return from.
        list.showProgress(idOf(1), {2 * 1024, 30});
        list.startRow(idOf(2), media.filePath("out2.avi"));
        list.finishRow(idOf(2), failedConversion("Unknown encoder 'x'"));
        // A converting row cannot be removed. The same call succeeds at the end, once the row is
        // Ready.
        QVERIFY(!list.removeRow(1));

        for (int row = 0; row < 3; ++row)
            QVERIFY(list.makeReady(idOf(row)));
        QVERIFY(!list.makeReady(unsupported));
        QVERIFY(!list.makeReady(idOf(0))); // already Ready

        QCOMPARE(shownRow(list, 0).last(), QString("Ready"));
        // The 2 × 1024 kB reported before the stop are still shown as "2 MB", although the row no
        // longer has a bar.
        QCOMPARE(shownRow(list, 1), QStringList({"clip.avi", "00:00:02", clipSize(), "2 MB", "Ready"}));
        QVERIFY(!list.index(1, statusColumn).data(ConversionList::progressRole).isValid());
        QCOMPARE(shownRow(list, 2).last(), QString("Ready"));
        QCOMPARE(shownRow(list, 3).last(), QString("Unsupported"));
        QVERIFY(list.removeRow(1));
    }

    // A row keeps its own settings while it is examined and moved; a converting row keeps
    // what it converts with; the status tells the own format where the panel's differs.
    void rowsKeepSettingsOfTheirOwn()
    {
        ConversionList list;
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        Configuration panel;
        // The list goes on reading this object: the format changed further down takes effect
        // through panelChanged() without being handed over again.
        list.followPanel(panel);
        ConversionRow examining;
        examining.displayName = "late.avi";
        examining.rowState = RowState::Examining;
        const quint64 late = list.appendRow(examining);
        const quint64 converting = list.appendRow(probedRow("clip.avi", clip));
        Configuration mp3Choices;
        mp3Choices.formatIndex = *findFormatByKey(u"mp3");
        const Job mp3 = jobFromConfiguration(mp3Choices);

        // A row can be given settings while it is still being examined, before anything is known
        // about its file.
        QVERIFY(list.setOwnJob(0, mp3));
        list.startRow(converting, media.filePath("out.avi"));
        QVERIFY(!list.setOwnJob(1, mp3));
        QVERIFY(list.moveRow(0, 0));
        // The result of the examination fills in the row with this id, and the job set before has
        // to outlast it.
        list.settleRow(late, probedRow("late.avi", clip));

        QCOMPARE(list.rows().at(0).ownJob, std::optional<Job>(mp3));
        QVERIFY(!list.rows().at(1).ownJob);
        QCOMPARE(list.index(0, statusColumn).data().toString(), QString("Ready → MP3"));
        QCOMPARE(list.index(0, statusColumn).data(Qt::ToolTipRole).toString(), QString("Ready → MP3"));
        // The panel now has the same format as the row's own job, so the arrow and "MP3" go from
        // the status although the job is still there.
        panel.formatIndex = mp3Choices.formatIndex;
        QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
        list.panelChanged();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(list.index(0, statusColumn).data().toString(), QString("Ready"));
        // An empty job takes the row's own settings away again.
        QVERIFY(list.setOwnJob(0, std::nullopt));
        QVERIFY(!list.rows().at(0).ownJob);
    }

    void tooltipsShowTheTextCut()
    {
        ConversionList list;
        const QString longName = QString(100, u'n');
        list.appendRow(probedRow(longName, media.filePath("missing.avi")));
        // The tooltip is limited to 79 characters, so a name of 100 loses its last 21.
        QCOMPARE(list.index(0, fileNameColumn).data(Qt::ToolTipRole), QVariant(longName.left(79)));
        // The new size is empty before a conversion, and an empty cell has no tooltip.
        QVERIFY(!list.index(0, newSizeColumn).data(Qt::ToolTipRole).isValid());
    }

    void showsItsHeadings()
    {
        const ConversionList list;
        QStringList headers;
        for (int column = 0; column < list.columnCount(); ++column)
            headers << list.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(headers, QStringList({"File Name", "Time", "Size", "New Size", "Status"}));
        // The value also holds the vertical alignment, so the mask keeps only the horizontal part
        // for the comparison.
        const auto alignment = [&](int column) {
            return Qt::Alignment(list.headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt())
                & Qt::AlignHorizontal_Mask;
        };
        QCOMPARE(alignment(statusColumn), Qt::AlignHCenter);
        QCOMPARE(alignment(fileNameColumn), Qt::AlignLeft);
    }
};

QTEST_GUILESS_MAIN(ConversionListTest)
#include "tst_conversion_list.moc"
