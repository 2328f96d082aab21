// A run as a whole: its files done of its files to do, the share of its total duration
// done, and the time it still takes at its pace, as the window's title shows them; and
// what the notice at its end says.

#include "engine/batch/BatchProgress.h"

#include <QTest>

namespace {

const QString programTitle = QStringLiteral("Tavrin Media Converter v1.1");

// A row of the list: its state, its probed duration and, converting, the media done.
struct Row
{
    RowState state;
    quint32 durationSeconds;
    double doneSeconds = 0;
    QString name = QStringLiteral("clip.avi");
    // Trimmed: the seconds its conversion converts, as its progress tells them.
    quint32 mediaSeconds = 0;

    ConversionRow record() const
    {
        ConversionRow row;
        row.displayName = name;
        row.rowState = state;
        row.durationSeconds = durationSeconds;
        row.mediaSeconds = mediaSeconds;
        row.pace.add(PaceSample {1, doneSeconds});
        return row;
    }
};

constexpr RowState examining = RowState::Examining;
constexpr RowState ready = RowState::Ready;
constexpr RowState converting = RowState::Converting;
constexpr RowState completed = RowState::Completed;
constexpr RowState failed = RowState::Failed;

} // namespace

Q_DECLARE_METATYPE(QList<Row>)

class BatchProgressTest : public QObject
{
    Q_OBJECT

private slots:
    void showsTheRunInTheTitle_data()
    {
        QTest::addColumn<QList<Row>>("rows");
        QTest::addColumn<QList<Row>>("finishedInTheRun");
        // The run's clock at each look at it, in seconds.
        QTest::addColumn<QList<double>>("clock");
        QTest::addColumn<QString>("title");

        const auto title = [](const char *progress) { return QString::fromUtf8(progress) + " \u2014 " + programTitle; };
        QTest::newRow("the start, beside a row of an earlier run")
            << QList<Row> {{ready, 100}, {ready, 100}, {ready, 100}, {completed, 50}} << QList<Row>()
            << QList<double> {0} << title("0% · 0 of 3 files · — left");
        // The files being examined when the run starts are its files from the start.
        QTest::newRow("the start, every file still examined")
            << QList<Row> {{examining, 0}, {examining, 0}, {examining, 0}} << QList<Row>() << QList<double> {0}
            << title("0% · 0 of 3 files · — left");
        QTest::newRow("one converting, the other still examined")
            << QList<Row> {{converting, 100, 50}, {examining, 0}} << QList<Row>() << QList<double> {25}
            << title("50% · 0 of 2 files · 0:25 left");
        QTest::newRow("one halfway")
            << QList<Row> {{converting, 100, 50}, {ready, 100}, {ready, 100}} << QList<Row>() << QList<double> {25}
            << title("16% · 0 of 3 files · 2:05 left");
        QTest::newRow("two at once")
            << QList<Row> {{converting, 100, 30}, {converting, 100, 30}, {ready, 100}} << QList<Row>()
            << QList<double> {20} << title("20% · 0 of 3 files · 1:20 left");
        // A failed row is done, but its duration was not converted: the pace leaves it out.
        QTest::newRow("converted and failed")
            << QList<Row> {{completed, 100}, {failed, 50}, {ready, 100}}
            << QList<Row> {{completed, 100}, {failed, 50}} << QList<double> {50}
            << title("60% · 2 of 3 files · 0:50 left");
        // Of its 100 seconds one row converts 20, and another converted 30.
        QTest::newRow("trimmed")
            << QList<Row> {{completed, 100, 0, "a.avi", 30}, {converting, 100, 10, "b.avi", 20}, {ready, 100}}
            << QList<Row> {{completed, 100, 0, "a.avi", 30}} << QList<double> {20}
            << title("26% · 1 of 3 files · 0:55 left");
        QTest::newRow("past the probed end")
            << QList<Row> {{converting, 10, 12}} << QList<Row>() << QList<double> {6}
            << title("100% · 0 of 1 file · — left");
        QTest::newRow("all done")
            << QList<Row> {{completed, 100}} << QList<Row> {{completed, 100}} << QList<double> {10}
            << title("100% · 1 of 1 file · — left");
        QTest::newRow("no durations: the share of the files")
            << QList<Row> {{ready, 0}, {ready, 0}, {failed, 0}} << QList<Row> {{failed, 0}} << QList<double> {3}
            << title("33% · 1 of 3 files · — left");
        QTest::newRow("no media done for a while")
            << QList<Row> {{converting, 100, 10}, {ready, 100}} << QList<Row>() << QList<double> {5, 9}
            << title("5% · 0 of 2 files · 2:51 left");
        QTest::newRow("stalled")
            << QList<Row> {{converting, 100, 10}, {ready, 100}} << QList<Row>() << QList<double> {5, 10}
            << title("5% · 0 of 2 files · — left");
    }

    void showsTheRunInTheTitle()
    {
        QFETCH(QList<Row>, rows);
        QFETCH(QList<Row>, finishedInTheRun);
        QFETCH(QList<double>, clock);
        QFETCH(QString, title);

        ConversionRows list;
        for (const Row &row : rows)
            list.append(row.record());
        BatchTally tally;
        for (const Row &row : finishedInTheRun)
            tally.count(row.record());
        // As the run's watcher looks at it.
        PaceEstimate pace;
        for (double elapsed : clock)
            pace.add(PaceSample {elapsed, convertedMediaSeconds(list, tally)});

        QCOMPARE(batchTitle(batchProgress(list, tally, pace), programTitle), title);
    }

    void sumsUpTheRun_data()
    {
        QTest::addColumn<int>("converted");
        QTest::addColumn<QStringList>("failedNames");
        QTest::addColumn<QString>("summary");

        QTest::newRow("one") << 1 << QStringList() << "1 file converted.";
        QTest::newRow("several") << 3 << QStringList() << "3 files converted.";
        QTest::newRow("one failed, named")
            << 2 << QStringList {"holiday 100%.avi"} << "2 files converted, 1 failed (first: holiday 100%.avi).";
        QTest::newRow("the first failed is named")
            << 0 << QStringList {"a.avi", "b.avi"} << "0 files converted, 2 failed (first: a.avi).";
    }

    void sumsUpTheRun()
    {
        QFETCH(int, converted);
        QFETCH(QStringList, failedNames);
        QFETCH(QString, summary);

        BatchTally tally;
        for (int i = 0; i < converted; ++i)
            tally.count(Row {completed, 10}.record());
        for (const QString &name : failedNames)
            tally.count(Row {failed, 10, 0, name}.record());

        QCOMPARE(batchSummary(tally), summary);
    }
};

QTEST_GUILESS_MAIN(BatchProgressTest)
#include "tst_batch_progress.moc"
