#include "catalogue/OutputFormats.h"
#include "list/RowCells.h"

#include <QTest>

// Every text of the file list comes from a row's fields.
class RowCellsTest : public QObject
{
    Q_OBJECT

private slots:
    void rendersEachCellFromTheRow_data()
    {
        QTest::addColumn<RowState>("state");
        QTest::addColumn<bool>("unsupported");
        QTest::addColumn<quint64>("sizeBytes");
        QTest::addColumn<int>("newSizeMegabytes"); // -1: no progress yet
        QTest::addColumn<int>("percent");
        QTest::addColumn<QStringList>("cells");

        const quint64 megabyte = 1024 * 1024;
        QTest::newRow("ready") << RowState::Ready << false << 3 * megabyte - 1 << -1 << 0
                               << QStringList {"clip.avi", "00:03:25", "2 MB", "", "Ready"};
        QTest::newRow("unsupported") << RowState::Failed << true << quint64(10) << -1 << 0
                                     << QStringList {"clip.avi", "00:03:25", "0 MB", "", "Unsupported"};
        QTest::newRow("converting, just started") << RowState::Converting << false << megabyte << -1 << 0
                                                  << QStringList {"clip.avi", "00:03:25", "1 MB", "", ""};
        QTest::newRow("converting") << RowState::Converting << false << megabyte << 7 << 42
                                    << QStringList {"clip.avi", "00:03:25", "1 MB", "7 MB", "42%"};
        QTest::newRow("past the expected end") << RowState::Converting << false << megabyte << 9 << 103
                                               << QStringList {"clip.avi", "00:03:25", "1 MB", "9 MB", "103%"};
        QTest::newRow("completed") << RowState::Completed << false << megabyte << 9 << 100
                                   << QStringList {"clip.avi", "00:03:25", "1 MB", "9 MB", "Completed"};
        QTest::newRow("failed in conversion") << RowState::Failed << false << megabyte << 0 << 0
                                              << QStringList {"clip.avi", "00:03:25", "1 MB", "0 MB", "Error"};
        QTest::newRow("beyond 4 GiB") << RowState::Ready << false << (quint64(5) << 30) << -1 << 0
                                      << QStringList {"clip.avi", "00:03:25", "5120 MB", "", "Ready"};
    }

    void rendersEachCellFromTheRow()
    {
        QFETCH(RowState, state);
        QFETCH(bool, unsupported);
        QFETCH(quint64, sizeBytes);
        QFETCH(int, newSizeMegabytes);
        QFETCH(int, percent);
        QFETCH(QStringList, cells);

        ConversionRow row;
        row.displayName = "clip.avi";
        row.durationText = "00:03:25";
        row.rowState = state;
        row.unsupported = unsupported;
        row.sizeBytes = sizeBytes;
        if (newSizeMegabytes >= 0)
            row.newSizeMegabytes = newSizeMegabytes;
        row.percent = percent;

        QStringList rendered;
        for (int column = 0; column < listColumnCount; ++column)
            rendered << cellText(row, ListColumn(column));
        QCOMPARE(rendered, cells);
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
        QTest::newRow("own MP4 HEVC, panel MP4 AV1") << RowState::Ready << "mp4-hevc" << "mp4-av1"
                                                     << " → MP4 H.265/HEVC";
        QTest::newRow("the panel's format") << RowState::Ready << "mp3" << "mp3" << "";
        QTest::newRow("no settings of its own") << RowState::Ready << "" << "mp3" << "";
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
        if (!ownFormat.isEmpty()) {
            row.ownJob = Job();
            row.ownJob->formatKey = ownFormat;
        }
        QCOMPARE(ownFormatNote(row, findFormatByKey(panelFormat).value_or(-1)), note);
    }

    void labelsTheBarWithItsPercentage_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("text");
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
