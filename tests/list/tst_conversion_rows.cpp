/*
 * Checks that a table of conversion rows keeps the fields of a row together while rows are moved,
 * removed, edited and read out of range. The helpers turn a short name into a whole row and a
 * table back into a list of names, so an expected order can be written as plain letters. Reading
 * the names back also compares whole rows, which catches a field left behind by a move. Tests that
 * need rows build their own, so no state passes from one test to the next.
 */
#include "list/ConversionRows.h"

#include <QTest>

namespace {

// A row whose every field tells which file it belongs to.
ConversionRow rowFor(const QString &name, RowState state = RowState::Ready)
{
    ConversionRow row;
    // namesOf cuts the name back out of this path by counting characters, so the folder and the
    // suffix cannot change length without changing the numbers there.
    row.inputPath = "/clips/" + name + ".avi";
    row.outputPath = "/converted/" + name + ".3gp";
    row.errorText = "error of " + name;
    row.mediaInfo = "  Stream #0:0 of " + name + "\n";
    row.rowState = state;
    row.durationSeconds = quint32(name.size() * 100);
    return row;
}

ConversionRows rowsFor(const QStringList &names)
{
    ConversionRows rows;
    for (const QString &name : names)
        rows.append(rowFor(name));
    return rows;
}

// A mismatch is returned as a one-element list holding a message, because QCOMPARE and QVERIFY
// leave the function with a bare return and cannot be used where a value is due. The caller's
// comparison then fails and shows the index of the broken row.
QStringList namesOf(const ConversionRows &rows)
{
    QStringList names;
    for (int i = 0; i < rows.count(); ++i) {
        const ConversionRow &row = rows.at(i);
        // Drops the 7 characters of "/clips/" and then the 4 of ".avi": "/clips/b.avi" becomes
        // "b.avi" and then "b". sliced needs at least 7 characters, which rows made by rowFor
        // have.
        const QString name = row.inputPath.sliced(7).chopped(4);
        // Every field must still belong to the same file.
        if (row != rowFor(name, row.rowState))
            return {QStringLiteral("fields out of step at %1").arg(i)};
        names.append(name);
    }
    return names;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data runs first and fills a table,
// and its partner then runs once for each row of it.
class ConversionRowsTest : public QObject
{
    Q_OBJECT

private slots:
    void runningIsTheSignOfTheState_data()
    {
        // Column names and types have to match the QFETCH lines of the partner slot; they are
        // matched at run time, not by the compiler.
        QTest::addColumn<RowState>("state");
        QTest::addColumn<bool>("running");
        QTest::newRow("Ready") << RowState::Ready << false;
        QTest::newRow("Converting") << RowState::Converting << true;
        QTest::newRow("Failed") << RowState::Failed << false;
        QTest::newRow("Completed") << RowState::Completed << false;
    }

    void runningIsTheSignOfTheState()
    {
        QFETCH(RowState, state);
        QFETCH(bool, running);
        QCOMPARE(isRunning(state), running);
    }

    void rowsMoveWithAllTheirFields_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QStringList>("after");

        const QStringList none;
        QTest::newRow("move down to the neighbour") << "move" << 1 << 2 << true << QStringList {"a", "c", "b", "d"};
        QTest::newRow("move up to the neighbour") << "move" << 2 << 1 << true << QStringList {"a", "c", "b", "d"};
        // The second number is the row's index after the move: taking "a" out leaves b, c, d, and
        // putting it at 3 gives b, c, d, a.
        QTest::newRow("move first to the end") << "move" << 0 << 3 << true << QStringList {"b", "c", "d", "a"};
        QTest::newRow("move last to the top") << "move" << 3 << 0 << true << QStringList {"d", "a", "b", "c"};
        QTest::newRow("move onto itself") << "move" << 2 << 2 << true << QStringList {"a", "b", "c", "d"};
        // With four rows, 4 is one past the last index. It is refused, not read as "append", and
        // the order stays as it was.
        QTest::newRow("move beyond the end") << "move" << 3 << 4 << false << QStringList {"a", "b", "c", "d"};
        QTest::newRow("move negative") << "move" << -1 << 0 << false << QStringList {"a", "b", "c", "d"};
        QTest::newRow("remove first") << "remove" << 0 << 0 << true << QStringList {"b", "c", "d"};
        QTest::newRow("remove middle") << "remove" << 2 << 0 << true << QStringList {"a", "b", "d"};
        QTest::newRow("remove last") << "remove" << 3 << 0 << true << QStringList {"a", "b", "c"};
        QTest::newRow("remove beyond the end") << "remove" << 4 << 0 << false << QStringList {"a", "b", "c", "d"};
        QTest::newRow("remove negative") << "remove" << -1 << 0 << false << QStringList {"a", "b", "c", "d"};
        QTest::newRow("remove all") << "removeAll" << 0 << 0 << true << none;
    }

    void rowsMoveWithAllTheirFields()
    {
        QFETCH(QString, operation);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(bool, done);
        QFETCH(QStringList, after);

        ConversionRows rows = rowsFor({"a", "b", "c", "d"});
        // removeAll leaves this value untouched, so it starts as true to match the "remove all"
        // row.
        bool result = true;
        if (operation == "move")
            result = rows.move(first, second);
        else if (operation == "remove")
            result = rows.remove(first);
        else
            rows.removeAll();

        QCOMPARE(result, done);
        QCOMPARE(namesOf(rows), after);
        QCOMPARE(rows.count(), after.size());
    }

    void changesReachOnlyTheirRow_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("done");
        QTest::newRow("first") << 0 << true;
        QTest::newRow("last") << 2 << true;
        QTest::newRow("beyond the end") << 3 << false;
        QTest::newRow("negative") << -1 << false;
    }

    void changesReachOnlyTheirRow()
    {
        QFETCH(int, index);
        QFETCH(bool, done);

        ConversionRows rows = rowsFor({"a", "b", "c"});
        // A bad index gives null. Otherwise the pointer leads to the stored row itself, so what is
        // written through it shows up in rows.at below.
        ConversionRow *edited = rows.edit(index);
        QCOMPARE(edited != nullptr, done);
        if (edited) {
            edited->outputPath = "/converted/new.avi";
            edited->errorText = "Unknown encoder";
            edited->rowState = RowState::Completed;
        }

        // For the refused indexes 3 and -1 no i matches, so the loop then checks that all three
        // rows are unchanged.
        for (int i = 0; i < rows.count(); ++i) {
            ConversionRow expected = rowFor(QStringList {"a", "b", "c"}.at(i));
            if (i == index) {
                expected.outputPath = "/converted/new.avi";
                expected.errorText = "Unknown encoder";
                expected.rowState = RowState::Completed;
            }
            QCOMPARE(rows.at(i), expected);
        }
    }

    // A bad index yields a readable row with no input path and the state Failed, for which
    // isRunning is false. Index 1 is the nearest miss, being the count of a one-row table.
    void readingOutsideGivesARowThatNeverRuns()
    {
        ConversionRows rows = rowsFor({"a"});
        for (int index : {-1, 1, 1000}) {
            const ConversionRow &row = rows.at(index);
            QVERIFY(row.inputPath.isEmpty());
            QCOMPARE(row.rowState, RowState::Failed);
        }
    }
};

// Supplies main with a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(ConversionRowsTest)
#include "tst_conversion_rows.moc"
