/*
 * Checks three decisions that are made from plain values: which row starts next, whether a run is
 * over, and why a run may not begin. Each test has a table of cases and builds its rows or choices
 * from scratch, so no state passes from one case to another. No scheduler, worker or event loop
 * takes part, which leaves the rules to be tested apart from any timing.
 */
#include "engine/batch/RunPlan.h"
#include "settings/Configuration.h"

#include <QTest>

// The scheduler's decisions over the rows' states and the counts, without ffmpeg.
class RunPlanTest : public QObject
{
    Q_OBJECT

private slots:
    void picksTheNextRowToStart_data()
    {
        QTest::addColumn<QList<RowState>>("states");
        QTest::addColumn<int>("running");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("next"); // -1: none

        const RowState R = RowState::Ready, C = RowState::Converting, F = RowState::Failed, D = RowState::Completed;
        QTest::newRow("the top row first") << QList<RowState> {R, R, R} << 0 << 2 << 0;
        // Row 0 is done, row 1 is converting and row 2 has failed, so row 3 is the first Ready
        // one. It may start because only 1 of 2 slots is taken.
        QTest::newRow("past running and finished rows") << QList<RowState> {D, C, F, R, R} << 1 << 2 << 3;
        QTest::newRow("the limit reached") << QList<RowState> {C, C, R} << 2 << 2 << -1;
        QTest::newRow("more running than the limit") << QList<RowState> {C, C, C, R} << 3 << 2 << -1;
        QTest::newRow("nothing ready") << QList<RowState> {D, F, C} << 1 << 5 << -1;
        QTest::newRow("an empty list") << QList<RowState> {} << 0 << 5 << -1;
        // Three are running and the limit is -1, yet row 3 is picked: a negative limit must not be
        // compared with the count as if it were a number of slots.
        QTest::newRow("a negative limit sets none") << QList<RowState> {C, C, C, R} << 3 << -1 << 3;
        QTest::newRow("a zero limit starts nothing") << QList<RowState> {R} << 0 << 0 << -1;
        // Workers of a run that was stopped still count until they end.
        QTest::newRow("ready rows wait for old workers") << QList<RowState> {R, R} << 1 << 1 << -1;
    }

    void picksTheNextRowToStart()
    {
        QFETCH(QList<RowState>, states);
        QFETCH(int, running);
        QFETCH(int, limit);
        QFETCH(int, next);

        ConversionRows rows;
        for (RowState state : states) {
            // Only the state is set, as the choice goes by the states, the running count and the
            // limit.
            ConversionRow row;
            row.rowState = state;
            rows.append(row);
        }
        const std::optional<int> row = nextRowToStart(rows, running, limit);
        // No row has the number -1, so it can stand for "none" in the table without hiding a real
        // result.
        QCOMPARE(row.value_or(-1), next);
    }

    void endsWhenNothingRunsAndNothingMayYetStart_data()
    {
        QTest::addColumn<QList<RowState>>("states");
        QTest::addColumn<int>("running");
        QTest::addColumn<bool>("over");

        const RowState R = RowState::Ready, F = RowState::Failed, D = RowState::Completed, E = RowState::Examining;
        QTest::newRow("all done") << QList<RowState> {D, F, D} << 0 << true;
        // The count decides here, not the states: both rows are done, but a worker has still to
        // report its end.
        QTest::newRow("a worker still running") << QList<RowState> {D, D} << 1 << false;
        QTest::newRow("a row being examined may yet start") << QList<RowState> {D, E} << 0 << false;
        // Ready rows left over can only be those the limit holds back, with nothing running.
        QTest::newRow("ready rows, nothing running") << QList<RowState> {R} << 0 << true;
        QTest::newRow("an empty list") << QList<RowState> {} << 0 << true;
    }

    void endsWhenNothingRunsAndNothingMayYetStart()
    {
        QFETCH(QList<RowState>, states);
        QFETCH(int, running);
        QFETCH(bool, over);
        ConversionRows rows;
        for (RowState state : states) {
            ConversionRow row;
            row.rowState = state;
            rows.append(row);
        }
        QCOMPARE(isRunOver(rows, running), over);
    }

    void refusesARunWithoutFolderOrFiles_data()
    {
        QTest::addColumn<QString>("outputFolder");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<QString>("refusal");

        // With both missing, the folder is asked for first, so the user sees one message at a
        // time.
        QTest::newRow("no folder, no files") << "" << 0 << "Please, select the path for saving!";
        QTest::newRow("no folder") << "" << 1 << "Please, select the path for saving!";
        QTest::newRow("no files") << "/tmp" << 0 << "Please, add files!";
        QTest::newRow("both") << "/tmp" << 1 << "";
    }

    void refusesARunWithoutFolderOrFiles()
    {
        QFETCH(QString, outputFolder);
        QFETCH(int, rowCount);
        QFETCH(QString, refusal);
        Configuration configuration;
        configuration.outputFolder = outputFolder;
        // No refusal arrives as an empty optional, which is turned into an empty string to fit the
        // table's column.
        QCOMPARE(runRefusal(configuration, rowCount).value_or(QString()), refusal);
    }
};

QTEST_GUILESS_MAIN(RunPlanTest)
#include "tst_run_plan.moc"
