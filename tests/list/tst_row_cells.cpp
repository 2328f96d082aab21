/*
 * Checks the texts that the row functions produce: the cells of each column, sizes, the time left,
 * the note on a row's own format and the label of the progress bar. Most tests are driven by
 * tables: a slot ending in _data declares columns and fills rows, and Qt Test then runs the slot
 * of the same name once per row, which fetches its values by column name. The rows under test are
 * built by hand in memory, so no file, list or event loop takes part and no state passes from one
 * test to the next.
 */
#include "catalogue/OutputFormats.h"
#include "list/RowCells.h"

#include <QTest>

// Every text of the file list comes from a row's fields.
class RowCellsTest : public QObject
{
    Q_OBJECT

private slots:
    // Values must be streamed in the order and with the exact types of the columns, hence the
    // quint64 casts on plain numbers. The expected cells follow the column order: name, duration,
    // size, new size, status.
    void rendersEachCellFromTheRow_data()
    {
        QTest::addColumn<RowState>("state");
        QTest::addColumn<bool>("unsupported");
        QTest::addColumn<quint64>("sizeBytes");
        QTest::addColumn<int>("newSizeKilobytes"); // -1: no progress yet
        QTest::addColumn<int>("percent");
        QTest::addColumn<QStringList>("cells");

        const quint64 megabyte = 1024 * 1024;
        // One byte short of 3 MB is cut down to 2 MB, not rounded up.
        QTest::newRow("ready") << RowState::Ready << false << 3 * megabyte - 1 << -1 << 0
                               << QStringList {"clip.avi", "00:03:25", "2 MB", "", "Ready"};
        // The flag decides the word: a Failed row reads "Unsupported" with it and "Error" without
        // it, as a later row shows. Ten bytes round up to 1 kB.
        QTest::newRow("unsupported") << RowState::Failed << true << quint64(10) << -1 << 0
                                     << QStringList {"clip.avi", "00:03:25", "1 kB", "", "Unsupported"};
        // At 0 percent the status stays blank, and so does the new size while none is known.
        QTest::newRow("converting, just started") << RowState::Converting << false << megabyte << -1 << 0
                                                  << QStringList {"clip.avi", "00:03:25", "1 MB", "", ""};
        QTest::newRow("converting") << RowState::Converting << false << megabyte << 7 * 1024 << 42
                                    << QStringList {"clip.avi", "00:03:25", "1 MB", "7 MB", "42%"};
        // The percentage is not capped, so 103 is shown as it is.
        QTest::newRow("past the expected end") << RowState::Converting << false << megabyte << 9 * 1024 << 103
                                               << QStringList {"clip.avi", "00:03:25", "1 MB", "9 MB", "103%"};
        QTest::newRow("completed") << RowState::Completed << false << megabyte << 9 * 1024 << 100
                                   << QStringList {"clip.avi", "00:03:25", "1 MB", "9 MB", "Completed"};
        // A new size of 0 is a known size and reads "0 kB", unlike -1, which leaves the cell
        // blank.
        QTest::newRow("failed in conversion") << RowState::Failed << false << megabyte << 0 << 0
                                              << QStringList {"clip.avi", "00:03:25", "1 MB", "0 kB", "Error"};
        // 5 << 30 bytes are 5 * 1024 = 5120 MB, a byte count that would not fit into 32 bits.
        QTest::newRow("beyond 4 GiB") << RowState::Ready << false << (quint64(5) << 30) << -1 << 0
                                      << QStringList {"clip.avi", "00:03:25", "5120 MB", "", "Ready"};
        // 420,000 / 1,048,576 is just over 0.4, which gives "0.4 MB", while 38 kB is below a tenth
        // of a megabyte and stays in kilobytes.
        QTest::newRow("a sound file") << RowState::Completed << false << quint64(420'000) << 38 << 100
                                      << QStringList {"clip.avi", "00:03:25", "0.4 MB", "38 kB", "Completed"};
    }

    // Small sizes keep a digit that tells them apart; the rest stay in whole megabytes.
    void showsSizesInTheColumnsUnit_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("text");

        const quint64 megabyte = 1024 * 1024;
        QTest::newRow("nothing") << quint64(0) << "0 kB";
        // Kilobytes round up, so only an empty file reads "0 kB".
        QTest::newRow("a byte") << quint64(1) << "1 kB";
        QTest::newRow("a kilobyte") << quint64(1024) << "1 kB";
        QTest::newRow("just over a kilobyte") << quint64(1025) << "2 kB";
        // The integer division gives 104,857 bytes, just below the exact tenth of 104,857.6. That
        // is 102.4 kB, rounded up to 103.
        QTest::newRow("just under a tenth") << megabyte / 10 << "103 kB";
        // With one byte more, 104,858, the tenth is reached and the unit changes to megabytes.
        QTest::newRow("a tenth") << megabyte / 10 + 1 << "0.1 MB";
        // Tenths are cut off, not rounded: 0.999 reads 0.9, so "1 MB" first appears at a full
        // megabyte.
        QTest::newRow("almost a megabyte") << megabyte - 1 << "0.9 MB";
        QTest::newRow("a megabyte") << megabyte << "1 MB";
        QTest::newRow("whole megabytes, truncated") << 3 * megabyte - 1 << "2 MB";
        QTest::newRow("terabytes") << (quint64(3) << 40) << "3145728 MB";
    }

    void showsSizesInTheColumnsUnit()
    {
        QFETCH(quint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(sizeText(bytes), text);
    }

    void rendersEachCellFromTheRow()
    {
        QFETCH(RowState, state);
        QFETCH(bool, unsupported);
        QFETCH(quint64, sizeBytes);
        QFETCH(int, newSizeKilobytes);
        QFETCH(int, percent);
        QFETCH(QStringList, cells);

        ConversionRow row;
        row.displayName = "clip.avi";
        row.durationText = "00:03:25";
        row.rowState = state;
        row.unsupported = unsupported;
        row.sizeBytes = sizeBytes;
        // The negative marker leaves the optional unset; storing -1 in it would make it a known
        // size.
        if (newSizeKilobytes >= 0)
            row.newSizeKilobytes = newSizeKilobytes;
        row.percent = percent;

        QStringList rendered;
        // Walks all columns by their count, so a column added to the list makes every data row
        // fail until its expected text is added.
        for (int column = 0; column < listColumnCount; ++column)
            rendered << cellText(row, ListColumn(column));
        QCOMPARE(rendered, cells);
    }

    // A stalled row keeps its bar, and its time left becomes a dash until progress comes.
    void aStalledRowShowsNoTimeLeft()
    {
        ConversionRow row;
        row.rowState = RowState::Converting;
        row.durationSeconds = 205;
        row.progressAt = QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7));
        // With these two samples a time left can be worked out. The check that it is no dash comes
        // before the flag is set, so the dash afterwards is due to stalled alone.
        row.pace.add(PaceSample {0.0, 0.0});
        row.pace.add(PaceSample {10.0, 20.0});
        const QString timeLeft = remainingTimeCellText(row);
        QVERIFY(timeLeft != "\u2014");

        row.stalled = true;
        QCOMPARE(remainingTimeCellText(row), QString("\u2014"));
        // The time in the text is that of progressAt, not of the clock, so a fixed date keeps the
        // test repeatable.
        QVERIFY2(stallText(row).startsWith("No progress since 09:41:07"), qPrintable(stallText(row)));
    }

    // A Ready row with settings of its own names its format where the panel's differs.
    void notesARowsOwnFormat_data()
    {
        QTest::addColumn<RowState>("state");
        QTest::addColumn<QString>("ownFormat"); // empty: no settings of its own
        QTest::addColumn<QString>("panelFormat");
        QTest::addColumn<QString>("note");

        QTest::newRow("own MP3, panel AVI") << RowState::Ready << "mp3" << "avi" << " → MP3";
        QTest::newRow("own MKV, panel MP3") << RowState::Ready << "mkv" << "mp3" << " → MKV";
        // Whole format keys are compared, so two MP4 formats with different codecs still count as
        // different, and the note names the codec too.
        QTest::newRow("own MP4 HEVC, panel MP4 AV1") << RowState::Ready << "mp4-hevc" << "mp4-av1"
                                                     << " → MP4 H.265/HEVC";
        QTest::newRow("the panel's format") << RowState::Ready << "mp3" << "mp3" << "";
        QTest::newRow("no settings of its own") << RowState::Ready << "" << "mp3" << "";
        // Own and panel format differ here and in the next row, yet the note stays empty because
        // the state is no longer Ready.
        QTest::newRow("converting") << RowState::Converting << "mp3" << "avi" << "";
        QTest::newRow("completed") << RowState::Completed << "mp3" << "avi" << "";
    }

    void notesARowsOwnFormat()
    {
        QFETCH(RowState, state);
        QFETCH(QString, ownFormat);
        QFETCH(QString, panelFormat);
        QFETCH(QString, note);

        ConversionRow row;
        row.rowState = state;
        // An empty key means no job at all, which is not the same as a job with an empty format.
        if (!ownFormat.isEmpty()) {
            Job ownJob;
            ownJob.formatKey = ownFormat;
            row.ownJob = ownJob;
        }
        // The panel's format is passed as an index, with -1 where the key is not found.
        QCOMPARE(ownFormatNote(row, findFormatByKey(panelFormat).value_or(-1)), note);
    }

    void labelsTheBarWithItsPercentage_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("text");
        // Zero and negative values give no label; from 1 on the number is shown, even beyond 100.
        QTest::newRow("empty bar") << 0 << "";
        QTest::newRow("negative") << -5 << "";
        QTest::newRow("some") << 1 << "1%";
        QTest::newRow("full") << 100 << "100%";
        QTest::newRow("beyond") << 250 << "250%";
    }

    void labelsTheBarWithItsPercentage()
    {
        QFETCH(int, percent);
        QFETCH(QString, text);
        QCOMPARE(progressText(percent), text);
    }
};

QTEST_GUILESS_MAIN(RowCellsTest)
#include "tst_row_cells.moc"
