// How much processor time the converter itself spends while ffmpeg converts.
//
// Runs N simultaneous conversions (default 5) of a generated 10-second 320x240 clip with
// the conversion list and the job scheduler, as the main window does, minus the window.
// The last line compares the processor time of this process with that of the ffmpeg
// children.
//
// Usage: converter_overhead [N]

#include "engine/converter/ConverterCapabilities.h"
#include "engine/batch/JobScheduler.h"
#include "list/ConversionList.h"
#include "list/FileProbe.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/resource.h>

namespace {

double seconds(const timeval &time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

double processorSeconds(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int conversions = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;

    QTemporaryDir folder;
    const QString clip = makeTestClip(folder.path(), "clip.mkv", 10, "320x240");
    if (clip.isEmpty())
        return 1;

    Configuration choices = aviChoices(folder.filePath("converted"), "320", "240");
    choices.processLimit = conversions;
    QDir().mkdir(choices.outputFolder);

    ConversionList files;
    for (int row = 0; row < conversions; ++row) {
        // One input per row, so that no two rows write the same output.
        const QString input = folder.filePath(QStringLiteral("clip%1.mkv").arg(row));
        QFile::copy(clip, input);
        files.appendRow(probedRow(displayNameOf(input), input));
    }
    int progressReports = 0;
    QObject::connect(&files, &QAbstractItemModel::dataChanged, [&] { ++progressReports; });

    const ConverterCapabilities converter = askConverterCapabilities();
    JobScheduler scheduler(files, choices, converter);
    QObject::connect(&scheduler, &JobScheduler::runEnded, &application, &QCoreApplication::quit);

    const double ownBefore = processorSeconds(RUSAGE_SELF);
    const double childrenBefore = processorSeconds(RUSAGE_CHILDREN);
    QElapsedTimer wall;
    wall.start();
    scheduler.startRun();
    application.exec();
    const double own = processorSeconds(RUSAGE_SELF) - ownBefore;
    const double children = processorSeconds(RUSAGE_CHILDREN) - childrenBefore;

    int completed = 0;
    for (int row = 0; row < files.rows().count(); ++row) {
        const ConversionRow &result = files.rows().at(row);
        completed += result.rowState == RowState::Completed ? 1 : 0;
        std::printf("row %d: %s, %s, %d%%%s\n", row, qPrintable(cellText(result, statusColumn)),
                    qPrintable(cellText(result, newSizeColumn)), result.percent,
                    result.rowState == RowState::Completed ? "" : qPrintable(" - " + result.errorText.trimmed()));
    }
    std::printf("%d conversions of a %s clip: %.2f s wall, %d row changes\n", conversions,
                qPrintable(files.rows().at(0).durationText), wall.elapsed() / 1000.0, progressReports);
    std::printf("converter process: %.3f s of processor time; ffmpeg children: %.3f s\n", own, children);
    std::printf("converter CPU overhead: %.3f%%\n", children > 0 ? own / children * 100.0 : 0.0);
    return completed == conversions ? 0 : 1;
}
