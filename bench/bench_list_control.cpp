// How the file list copes with a long list: fills 10 000 rows as adding files does,
// drives progress bars in many rows, scrolls through the whole list and paints it,
// removes rows, printing the time of each step.

#include "list/ConversionList.h"
#include "list/FileProbe.h"
#include "ui/ListControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int rowCount = 10000;
constexpr int progressRows = 500;
constexpr int progressSteps = 20;
constexpr int columnWidths[] {120, 40, 47, 47, 53}; // dialog units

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
    // Names of files that are not there: each row is added without a probe.
    const QTemporaryDir folder;
    ConversionList files;
    ListControl list;
    list.resize(620, 300);
    list.showRows(&files, columnWidths);
    list.show();

    QElapsedTimer timer;
    timer.start();
    for (int row = 0; row < rowCount; ++row) {
        const QString name = QStringLiteral("holiday clip %1.avi").arg(row);
        files.appendRow(probedRow(name, folder.filePath(name)));
    }
    QApplication::processEvents();
    report("fill 10000 rows", timer, rowCount);

    timer.restart();
    for (int row = 0; row < progressRows; ++row)
        files.startRow(files.rows().at(row).id, folder.filePath(QStringLiteral("out%1.avi").arg(row)));
    for (int step = 1; step <= progressSteps; ++step) {
        for (int row = 0; row < progressRows; ++row)
            files.showProgress(files.rows().at(row).id, {step, step * 5});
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
    for (int row = files.rows().count() - 1; row >= progressRows; row -= 2)
        files.removeRow(row);
    QApplication::processEvents();
    report("remove every other row from the end", timer, (rowCount - progressRows) / 2);

    timer.restart();
    for (int row = 0; row < 200; ++row)
        files.removeRow(progressRows);
    QApplication::processEvents();
    report("remove the row below the converting ones", timer, 200);
    return 0;
}
