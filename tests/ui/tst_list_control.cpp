#include "list/ConversionList.h"
#include "list/FileProbe.h"
#include "ui/DialogUnits.h"
#include "ui/ListControl.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

namespace {

// A view of a list with the given rows, named "row <n>", of files that are not there.
class FilledList
{
public:
    explicit FilledList(int rows)
    {
        for (int row = 0; row < rows; ++row)
            files.appendRow(probedRow(QStringLiteral("row %1").arg(row), folder.filePath(QStringLiteral("missing%1").arg(row))));
        list.resize(600, 300);
        list.showRows(&files, widths);
    }

    QModelIndex cell(int row, int column) const { return list.model()->index(row, column); }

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

    static constexpr int widths[] {50, 34, 40, 40, 46}; // dialog units
    QTemporaryDir folder;
    ConversionList files;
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

} // namespace

class ListControlTest : public QObject
{
    Q_OBJECT

private slots:
    // Widths are in dialog units of the list's font; the names' column takes the room left.
    void showsItsColumnsAsWideAsAsked()
    {
        FilledList filled(1);
        filled.list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&filled.list));
        const DialogUnits units(filled.list.font());
        const QHeaderView &header = *filled.list.horizontalHeader();
        for (int column = fileNameColumn + 1; column < listColumnCount; ++column)
            QCOMPARE(header.sectionSize(column), units.toPixelsX(FilledList::widths[column]));
        QVERIFY(header.sectionSize(fileNameColumn) > units.toPixelsX(FilledList::widths[fileNameColumn]));
        QCOMPARE(header.length(), filled.list.viewport()->width());
    }

    // A converting row's status cell is a bar; every other cell is its text.
    void showsProgressInPlaceOfTheText()
    {
        FilledList filled(2);
        const auto status = [&](int row) { return filled.render(row, statusColumn); };
        QCOMPARE(status(1), status(0));

        filled.files.startRow(filled.files.rows().at(0).id, filled.folder.filePath("out0.avi"));
        filled.files.startRow(filled.files.rows().at(1).id, filled.folder.filePath("out1.avi"));
        const QImage emptyBar = status(1);
        filled.files.showProgress(filled.files.rows().at(1).id, {1, 57});
        QVERIFY(status(1) != emptyBar);
        QCOMPARE(status(0), emptyBar);

        // Both out of the run again, as a stopped run leaves them (these rows were never
        // probed, so they go to be examined rather than Ready), and drawn as text.
        for (int row = 0; row < 2; ++row)
            filled.files.makeReady(filled.files.rows().at(row).id);
        QCOMPARE(status(1), status(0));
        QVERIFY(status(1) != emptyBar);
    }

    void drawsTheBarAtItsValue_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<double>("least");
        QTest::addColumn<double>("most");

        QTest::newRow("empty") << 0 << 0.0 << 0.02;
        QTest::newRow("a quarter") << 25 << 0.15 << 0.35;
        QTest::newRow("three quarters") << 75 << 0.65 << 0.85;
        QTest::newRow("past the end stays full") << 137 << 1.0 << 1.0;
    }

    // The fill, as a share of a full bar's beside the same time.
    void drawsTheBarAtItsValue()
    {
        QFETCH(int, percent);
        QFETCH(double, least);
        QFETCH(double, most);

        FilledList filled(2);
        filled.files.startRow(filled.files.rows().at(0).id, filled.folder.filePath("out0.avi"));
        filled.files.startRow(filled.files.rows().at(1).id, filled.folder.filePath("out1.avi"));
        filled.files.showProgress(filled.files.rows().at(0).id, {0, 100});
        filled.files.showProgress(filled.files.rows().at(1).id, {0, percent});
        const QColor fill = filled.list.palette().color(QPalette::Highlight);
        const double full = filledShare(filled.render(0, statusColumn), fill);
        QVERIFY(full > 0.5);
        const double share = filledShare(filled.render(1, statusColumn), fill) / full;
        QVERIFY2(share >= least && share <= most, qPrintable(QString::number(share)));
    }

    // Beside the bar stands the time its conversion still takes, a dash while unknown;
    // the bar is drawn the same beside any time.
    void showsTheTimeLeftBesideTheBar()
    {
        FilledList filled(0);
        ConversionRow row;
        row.durationSeconds = 100;
        for (int i = 0; i < 3; ++i) {
            filled.files.appendRow(row);
            filled.files.startRow(filled.files.rows().at(i).id,
                                  filled.folder.filePath(QStringLiteral("out%1.avi").arg(i)));
        }
        filled.files.showProgress(filled.files.rows().at(0).id, {0, 40});
        filled.files.showProgress(filled.files.rows().at(1).id, {0, 40, PaceSample {20, 40}});
        filled.files.showProgress(filled.files.rows().at(2).id, {0, 40, PaceSample {10, 40}});
        const auto timeLeft = [&](int r) { return filled.cell(r, statusColumn).data(ConversionList::remainingTimeRole); };
        QCOMPARE(timeLeft(0).toString(), QString("\u2014"));
        QCOMPARE(timeLeft(1).toString(), QString("0:30"));
        QCOMPARE(timeLeft(2).toString(), QString("0:15"));

        const QImage dash = filled.render(0, statusColumn);
        const QImage halfMinute = filled.render(1, statusColumn);
        QVERIFY(dash != halfMinute);
        QVERIFY(halfMinute != filled.render(2, statusColumn));
        const QColor fill = filled.list.palette().color(QPalette::Highlight);
        QCOMPARE(filledShare(dash, fill), filledShare(halfMinute, fill));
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

        filled.files.removeRow(4);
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

    // Ctrl adds a row to the selection and Shift a run of rows, as in a file manager.
    void selectsSeveralRows()
    {
        FilledList filled(6);
        ListControl &list = filled.list;
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
            QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, list.visualRect(filled.cell(row, 1)).center());
        };

        click(1, {});
        click(3, Qt::ShiftModifier);
        QCOMPARE(list.selectedRows(), QList<int>({1, 2, 3}));
        click(5, Qt::ControlModifier);
        QCOMPARE(list.selectedRows(), QList<int>({1, 2, 3, 5}));
        QCOMPARE(list.focusedRow(), 5);

        // A right click on a selected row keeps the selection, for a menu on all of them.
        QSignalSpy rightClicks(&list, &ListControl::rowRightClicked);
        QTest::mouseClick(list.viewport(), Qt::RightButton, {}, list.visualRect(filled.cell(2, 1)).center());
        QCOMPARE(rightClicks.size(), 1);
        QCOMPARE(list.selectedRows(), QList<int>({1, 2, 3, 5}));
        QCOMPARE(list.focusedRow(), 2);

        list.selectRows({0, 5});
        QCOMPARE(list.selectedRows(), QList<int>({0, 5}));
        click(0, {});
        QCOMPARE(list.selectedRows(), QList<int>({0}));
    }

    // A name too long for its cell loses its middle: its end and extension stay, so that
    // names that end alike look alike and names that end otherwise do not.
    void cutsLongNamesInTheMiddle()
    {
        const QString start(150, u'x');
        const QString end = QString(150, u'y') + "-end";
        FilledList filled(0);
        for (const QString &middle : {QString(20, u'a'), QString(20, u'b')})
            filled.files.appendRow(probedRow(start + middle + end + ".avi", filled.folder.filePath("missing")));
        filled.files.appendRow(probedRow(start + QString(20, u'a') + end + ".mkv", filled.folder.filePath("missing")));
        ListControl &list = filled.list;
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Each name's cell as the view draws it, at the same place.
        const auto shown = [&](int row) {
            // Neither selected nor current, so that no row is drawn otherwise.
            list.setCurrentIndex({});
            list.selectRows({});
            const QRect cell = list.visualRect(filled.cell(row, fileNameColumn));
            return list.viewport()->grab(cell).toImage();
        };

        QCOMPARE(shown(0), shown(1));
        QVERIFY(shown(0) != shown(2));
    }

    void tooltipShowsTheTextCut_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tip");

        const QString name79 = QString(75, u'a') + ".avi";
        QTest::newRow("short") << "clip.avi" << "clip.avi";
        QTest::newRow("79 characters") << name79 << name79;
        QTest::newRow("longer") << name79 + "-and-more" << name79;
    }

    void tooltipShowsTheTextCut()
    {
        QFETCH(QString, name);
        QFETCH(QString, tip);

        FilledList filled(1);
        filled.files.appendRow(probedRow(name, filled.folder.filePath("missing")));
        ListControl &list = filled.list;
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        const QPoint position = list.visualRect(filled.cell(1, fileNameColumn)).center();
        QHelpEvent hover(QEvent::ToolTip, position, list.viewport()->mapToGlobal(position));
        QCoreApplication::sendEvent(list.viewport(), &hover);
        QTRY_COMPARE(QToolTip::text(), tip);
        QToolTip::hideText();
    }
};

QTEST_MAIN(ListControlTest)
#include "tst_list_control.moc"
