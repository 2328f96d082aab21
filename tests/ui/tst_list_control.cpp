#include "ui/ListControl.h"
#include "ui/ListControlModel.h"
#include "ui/ProgressDelegate.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

namespace {

constexpr int statusColumn = 5;

// A list with the conversion list's columns and the given rows; each row's cells read
// "<row>:<column>".
class FilledList
{
public:
    explicit FilledList(int rows)
    {
        list.resize(600, 300);
        const std::array<QString, 6> headers {"", "File Name", "Time", "Size", "New Size", "Status"};
        for (int column = 0; column < 6; ++column)
            list.insertColumn(column, headers[std::size_t(column)], column == 0 ? 0 : 90,
                              column == statusColumn ? Qt::AlignHCenter : Qt::AlignLeft);
        for (int row = 0; row < rows; ++row) {
            list.insertRow(list.rowCount(), "x");
            for (int column = 1; column < 6; ++column)
                list.setCellText(row, column, QStringLiteral("%1:%2").arg(row).arg(column));
        }
    }

    QModelIndex cell(int row, int column) const { return list.model()->index(row, column); }

    QVariant progress(int row, int column) const
    {
        return cell(row, column).data(ListControlModel::progressRole);
    }

    // The cell as the view draws it.
    QImage render(int row, int column)
    {
        const QModelIndex index = cell(row, column);
        QStyleOptionViewItem option;
        option.initFrom(&list);
        option.widget = &list;
        option.rect = QRect(0, 0, 120, 24);
        option.state &= ~QStyle::State_Selected;
        QImage image(option.rect.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        list.itemDelegate()->paint(&painter, option, index);
        return image;
    }

    ListControl list;
};

bool isNear(const QColor &pixel, const QColor &fill)
{
    return qAbs(pixel.red() - fill.red()) + qAbs(pixel.green() - fill.green())
        + qAbs(pixel.blue() - fill.blue()) < 90;
}

// The share of the cell's pixel columns in which the bar's fill shows.
double filledShare(const QImage &cell, const QColor &fill)
{
    int filled = 0;
    for (int x = 0; x < cell.width(); ++x) {
        for (int y = 0; y < cell.height(); ++y) {
            if (isNear(cell.pixelColor(x, y), fill)) {
                ++filled;
                break;
            }
        }
    }
    return double(filled) / cell.width();
}

QStringList rowTexts(const ListControl &list, int row)
{
    QStringList texts;
    for (int column = 0; column < list.columnCount(); ++column)
        texts << list.cellText(row, column, 512);
    return texts;
}

} // namespace

class ListControlTest : public QObject
{
    Q_OBJECT

private slots:
    void showsItsColumns()
    {
        FilledList filled(1);
        const ListControl &list = filled.list;
        QCOMPARE(list.columnCount(), 6);
        QVERIFY(list.isColumnHidden(0));
        for (int column = 1; column < 6; ++column)
            QVERIFY(!list.isColumnHidden(column));
        QCOMPARE(list.model()->headerData(5, Qt::Horizontal).toString(), QString("Status"));
        QCOMPARE(list.horizontalHeader()->sectionSize(1), 90);
        const auto alignment = [&](int column) {
            return Qt::Alignment(filled.cell(0, column).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
        };
        QCOMPARE(alignment(statusColumn), Qt::AlignHCenter);
        QCOMPARE(alignment(1), Qt::AlignLeft);
    }

    void readsAndWritesCells_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("inside");

        QTest::newRow("first row, hidden column") << 0 << 0 << true;
        QTest::newRow("last row, last column") << 2 << 5 << true;
        QTest::newRow("row past the end") << 3 << 1 << false;
        QTest::newRow("negative row") << -1 << 1 << false;
        QTest::newRow("column past the end") << 1 << 6 << false;
    }

    void readsAndWritesCells()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, inside);

        FilledList filled(3);
        ListControl &list = filled.list;
        const QStringList before {rowTexts(list, 0) + rowTexts(list, 1) + rowTexts(list, 2)};
        list.setCellText(row, column, "Completed");
        const QStringList after {rowTexts(list, 0) + rowTexts(list, 1) + rowTexts(list, 2)};
        QCOMPARE(list.cellText(row, column, 512), inside ? QString("Completed") : QString());
        QCOMPARE(int(std::count_if(after.begin(), after.end(), [](const QString &t) { return t == "Completed"; })),
                 inside ? 1 : 0);
        QCOMPARE(list.rowCount(), 3);
        if (!inside)
            QCOMPARE(after, before);
    }

    void cutsReadTextsToTheCapacity_data()
    {
        QTest::addColumn<qsizetype>("capacity");
        QTest::addColumn<QString>("read");

        QTest::newRow("ample") << qsizetype(512) << "holiday.avi";
        QTest::newRow("exactly enough with the terminator") << qsizetype(12) << "holiday.avi";
        QTest::newRow("one short") << qsizetype(11) << "holiday.av";
        QTest::newRow("room for the terminator only") << qsizetype(1) << "";
    }

    void cutsReadTextsToTheCapacity()
    {
        QFETCH(qsizetype, capacity);
        QFETCH(QString, read);
        FilledList filled(1);
        filled.list.setCellText(0, 1, "holiday.avi");
        QCOMPARE(filled.list.cellText(0, 1, capacity), read);
    }

    void insertsRowsWhereAsked_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("placed");

        QTest::newRow("at the end") << 2 << 2;
        QTest::newRow("past the end goes to the end") << 9 << 2;
        QTest::newRow("at the top") << 0 << 0;
        QTest::newRow("negative goes to the top") << -4 << 0;
    }

    void insertsRowsWhereAsked()
    {
        QFETCH(int, index);
        QFETCH(int, placed);
        FilledList filled(2);
        QCOMPARE(filled.list.insertRow(index, "x"), placed);
        QCOMPARE(filled.list.rowCount(), 3);
        QCOMPARE(rowTexts(filled.list, placed), QStringList({"x", "", "", "", "", ""}));
    }

    void deletesRows()
    {
        FilledList filled(4);
        ListControl &list = filled.list;
        list.showCellProgress(2, statusColumn);
        list.setCellProgress(2, statusColumn, 40);

        list.deleteRow(1);
        QCOMPARE(list.rowCount(), 3);
        QCOMPARE(rowTexts(list, 0), QStringList({"x", "0:1", "0:2", "0:3", "0:4", "0:5"}));
        // The later rows moved up one, their progress with them.
        QCOMPARE(rowTexts(list, 1), QStringList({"x", "2:1", "2:2", "2:3", "2:4", "2:5"}));
        QCOMPARE(filled.progress(1, statusColumn), QVariant(40));
        QCOMPARE(rowTexts(list, 2), QStringList({"x", "3:1", "3:2", "3:3", "3:4", "3:5"}));
        QVERIFY(!filled.progress(2, statusColumn).isValid());

        list.deleteRow(3);
        list.deleteRow(-1);
        QCOMPARE(list.rowCount(), 3);

        list.deleteAllRows();
        QCOMPARE(list.rowCount(), 0);
        QCOMPARE(list.columnCount(), 6);
        QCOMPARE(list.insertRow(0, "x"), 0);
        QCOMPARE(rowTexts(list, 0), QStringList({"x", "", "", "", "", ""}));
    }

    void showsProgressInPlaceOfTheText()
    {
        FilledList filled(2);
        ListControl &list = filled.list;
        list.setCellText(1, statusColumn, "Ready");
        const QImage asText = filled.render(1, statusColumn);

        list.showCellProgress(1, statusColumn);
        QCOMPARE(filled.progress(1, statusColumn), QVariant(0));
        QVERIFY(!filled.progress(0, statusColumn).isValid());
        QVERIFY(filled.render(1, statusColumn) != asText);

        list.setCellProgress(1, statusColumn, 57);
        QCOMPARE(filled.progress(1, statusColumn), QVariant(57));
        // The text stays, hidden under the bar.
        QCOMPARE(list.cellText(1, statusColumn, 512), QString("Ready"));

        list.hideCellProgress(1, statusColumn);
        QVERIFY(!filled.progress(1, statusColumn).isValid());
        QCOMPARE(filled.render(1, statusColumn), asText);
    }

    void drawsTheBarAtItsValue_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<double>("least");
        QTest::addColumn<double>("most");

        QTest::newRow("empty") << 0 << 0.0 << 0.02;
        QTest::newRow("a quarter") << 25 << 0.15 << 0.3;
        QTest::newRow("three quarters") << 75 << 0.6 << 0.8;
        QTest::newRow("full") << 100 << 0.85 << 1.0;
        QTest::newRow("past the end stays full") << 137 << 0.85 << 1.0;
    }

    void drawsTheBarAtItsValue()
    {
        QFETCH(int, percent);
        QFETCH(double, least);
        QFETCH(double, most);

        FilledList filled(1);
        filled.list.showCellProgress(0, statusColumn);
        filled.list.setCellProgress(0, statusColumn, percent);
        const double share = filledShare(filled.render(0, statusColumn), filled.list.palette().color(QPalette::Highlight));
        QVERIFY2(share >= least && share <= most, qPrintable(QString::number(share)));
    }

    void labelsTheBarWithItsPercentage_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("text");

        QTest::newRow("empty bar, no text") << 0 << "";
        QTest::newRow("started") << 1 << "1%";
        QTest::newRow("done") << 100 << "100%";
        QTest::newRow("past the expected end") << 104 << "104%";
    }

    void labelsTheBarWithItsPercentage()
    {
        QFETCH(int, percent);
        QFETCH(QString, text);
        QCOMPARE(progressText(percent), text);
    }

    void keepsOneRowSelected()
    {
        FilledList filled(5);
        ListControl &list = filled.list;
        QCOMPARE(list.selectedRow(), -1);

        list.setRowSelected(3, true);
        QCOMPARE(list.selectedRow(), 3);
        list.setRowSelected(3, false);
        list.setRowSelected(2, true);
        QCOMPARE(list.selectedRow(), 2);
        QCOMPARE(list.selectionModel()->selectedRows(1).size(), 1);

        // Selecting another row drops the earlier selection, as a click does.
        list.setRowSelected(4, true);
        QCOMPARE(list.selectedRow(), 4);
        QCOMPARE(list.selectionModel()->selectedRows(1).size(), 1);

        list.setRowSelected(7, true);
        QCOMPARE(list.selectedRow(), 4);

        list.deleteRow(4);
        QCOMPARE(list.selectedRow(), -1);
    }

    void reportsClicksToTheWindow()
    {
        FilledList filled(3);
        ListControl &list = filled.list;
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy rightClicks(&list, &ListControl::rowRightClicked);
        QSignalSpy doubleClicks(&list, &ListControl::rowDoubleClicked);

        const QPoint onRow1 = list.visualRect(filled.cell(1, 2)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, onRow1);
        QCOMPARE(list.selectedRow(), 1);
        QCOMPARE(rightClicks.size(), 0);

        const QPoint onRow2 = list.visualRect(filled.cell(2, 1)).center();
        QTest::mouseClick(list.viewport(), Qt::RightButton, {}, onRow2);
        QCOMPARE(rightClicks.size(), 1);
        QCOMPARE(list.selectedRow(), 2);

        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, onRow1);
        QCOMPARE(doubleClicks.size(), 1);
        QCOMPARE(list.selectedRow(), 1);
    }

    void tooltipShowsTheTextCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");

        const QString name79 = QString(75, u'a') + ".avi";
        QTest::newRow("short") << "clip.avi" << "clip.avi";
        QTest::newRow("79 characters") << name79 << name79;
        QTest::newRow("longer") << name79 + "-and-more" << name79;
    }

    void tooltipShowsTheTextCut()
    {
        QFETCH(QString, text);
        QFETCH(QString, tip);

        FilledList filled(2);
        ListControl &list = filled.list;
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setCellText(1, 1, text);

        const QPoint position = list.visualRect(filled.cell(1, 1)).center();
        QHelpEvent hover(QEvent::ToolTip, position, list.viewport()->mapToGlobal(position));
        QCoreApplication::sendEvent(list.viewport(), &hover);
        QTRY_COMPARE(QToolTip::text(), tip);
        QToolTip::hideText();
    }
};

QTEST_MAIN(ListControlTest)
#include "tst_list_control.moc"
