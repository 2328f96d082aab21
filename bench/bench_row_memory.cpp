// Memory per listed row: how much the program's resident memory grows for each file
// dropped on the main window, probed and listed, over many files (goal 4 kB a row).
// A few files are listed first, so that the probe threads, their memory arenas and the
// view's own needs are in place before the measurement.
//
// Usage: QT_QPA_PLATFORM=offscreen bench_row_memory [files, default 1000]

#include "BenchSupport.h"

#include "WindowUnderTest.h"

#include "list/ProbeQueue.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <malloc.h>

namespace {

constexpr double goalKilobytesPerRow = 4;

// Drops the files on the window and waits until every one is listed and painted.
void listFiles(WindowUnderTest &w, const QStringList &paths)
{
    QEventLoop loop;
    QObject::connect(&w.window().probeQueue(), &ProbeQueue::allExamined, &loop, &QEventLoop::quit);
    w.actions().onDropFiles(paths);
    loop.exec();
    QTest::qWait(100);
}

qint64 heapInUse()
{
    return qint64(mallinfo2().uordblks);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const int fileCount = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 1000;
    constexpr int warmUpCount = 10;

    QTemporaryDir folder;
    const QString clip = makeTestClip(folder.path(), "clip.mkv", 1);
    QStringList paths;
    for (int n = 0; n < warmUpCount + fileCount; ++n) {
        paths << folder.filePath(QStringLiteral("clip %1.mkv").arg(n, 4, 10, QLatin1Char('0')));
        if (clip.isEmpty() || !QFile::copy(clip, paths.last()))
            return 1;
    }

    WindowUnderTest w;
    w.start();
    listFiles(w, paths.mid(0, warmUpCount));
    const qint64 residentBefore = residentKilobytes();
    const qint64 heapBefore = heapInUse();
    listFiles(w, paths.mid(warmUpCount));
    const double residentPerRow = double(residentKilobytes() - residentBefore) / fileCount;
    const double heapPerRow = double(heapInUse() - heapBefore) / 1024.0 / fileCount;

    QTextStream out(stdout);
    out << w.files().rows().count() << " rows listed, the last: " << w.shownRows().constLast() << Qt::endl;
    out << "heap in use per row: " << heapPerRow << " kB" << Qt::endl;
    out << "resident growth per row: " << residentPerRow << " kB (goal <= " << goalKilobytesPerRow
        << (residentPerRow <= goalKilobytesPerRow ? ", met)" : ", NOT met)") << Qt::endl;
    return residentPerRow <= goalKilobytesPerRow ? 0 : 2;
}
