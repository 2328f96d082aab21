// How the list control copes with a long list: fills 10 000 rows as the conversion
// list does, drives progress bars in many rows, scrolls through the whole list and
// paints it, printing the time of each step.

#include "ui/ListControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScrollBar>
#include <QTextStream>

#include <array>

namespace {

constexpr int rowCount = 10000;
constexpr int progressRows = 500;
constexpr int progressSteps = 20;
constexpr int statusColumn = 5;

void report(const char *step, const QElapsedTimer &timer, int operations)
{
    const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
    QTextStream(stdout) << step << ": " << milliseconds << " ms for " << operations << " operations, "
                        << milliseconds * 1000.0 / operations << " us each\n";
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ListControl list;
    list.resize(620, 300);
    const std::array<const char *, 6> headers {"", "File Name", "Time", "Size", "New Size", "Status"};
    for (int column = 0; column < int(headers.size()); ++column)
        list.insertColumn(column, QString::fromLatin1(headers[std::size_t(column)]), column == 0 ? 0 : 80,
                          Qt::AlignLeft);
    list.show();

    QElapsedTimer timer;
    timer.start();
    for (int row = 0; row < rowCount; ++row) {
        const int added = list.insertRow(list.rowCount(), QStringLiteral("x"));
        list.setCellText(added, 1, QStringLiteral("holiday clip %1.avi").arg(row));
        list.setCellText(added, 2, QStringLiteral("00:03:25"));
        list.setCellText(added, 3, QStringLiteral("%1 MB").arg(row % 700));
        list.setCellText(added, 4, QString());
        list.setCellText(added, statusColumn, QStringLiteral("Ready"));
    }
    QApplication::processEvents();
    report("fill 10000 rows", timer, rowCount);

    timer.restart();
    for (int row = 0; row < progressRows; ++row)
        list.showCellProgress(row, statusColumn);
    for (int step = 1; step <= progressSteps; ++step) {
        for (int row = 0; row < progressRows; ++row)
            list.setCellProgress(row, statusColumn, step * 5);
        QApplication::processEvents();
    }
    report("progress updates with repaint", timer, progressRows * progressSteps);

    timer.restart();
    QScrollBar *scroll = list.verticalScrollBar();
    int pages = 0;
    for (int value = scroll->minimum(); value <= scroll->maximum(); value += scroll->pageStep(), ++pages) {
        scroll->setValue(value);
        list.grab();
    }
    report("scroll and paint page by page", timer, pages);

    timer.restart();
    for (int row = list.rowCount() - 1; row >= 0; row -= 2)
        list.deleteRow(row);
    QApplication::processEvents();
    report("delete every other row from the end", timer, rowCount / 2);

    timer.restart();
    for (int row = 0; row < 200; ++row)
        list.deleteRow(0);
    QApplication::processEvents();
    report("delete the top row", timer, 200);
    return 0;
}
