// What converting with the program costs beyond ffmpeg itself, for today's video codecs.
//
// Makes one 30-second 720p clip at 30 frames a second, then for each new video codec
// picks the format that preselects it in the option panel, as the user does, and converts
// the clip twice: with the conversion list and the job scheduler, as the main window
// does, and with the same ffmpeg arguments run alone. Prints both wall times, their ratio
// and the size of each output.
//
// Usage: QT_QPA_PLATFORM=offscreen todays_codecs

#include "PanelChoice.h"
#include "TestSupport.h"
#include "WindowUnderTest.h"

#include "catalogue/OutputFormats.h"
#include "engine/command/CommandRendering.h"
#include "engine/conversion/RowConversion.h"
#include "engine/batch/JobScheduler.h"
#include "list/ConversionList.h"
#include "list/FileProbe.h"
#include "platform/ChildRunner.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct Timed
{
    double seconds = 0;
    qint64 bytes = 0;
    bool completed = false;
};

// The program's way: one row, converted by a run of the scheduler.
Timed convertWithTheProgram(const Configuration &choices, const QString &clip)
{
    ConversionList files;
    files.appendRow(probedRow(displayNameOf(clip), clip));
    JobScheduler scheduler(files, choices, installedCapabilities());
    QEventLoop untilTheRunEnds;
    QObject::connect(&scheduler, &JobScheduler::runEnded, &untilTheRunEnds, &QEventLoop::quit);
    QElapsedTimer wall;
    wall.start();
    scheduler.startRun();
    untilTheRunEnds.exec();
    const ConversionRow &row = files.rows().at(0);
    return {wall.elapsed() / 1000.0, QFileInfo(row.outputPath).size(), row.rowState == RowState::Completed};
}

// ffmpeg alone, with the arguments the program would give it, into another folder.
Timed convertWithFfmpegAlone(Configuration choices, const QString &clip)
{
    choices.outputFolder += QStringLiteral("-alone");
    QDir().mkpath(choices.outputFolder);
    const ConversionRow row = probedRow(QFileInfo(clip).fileName(), clip);
    const PreparedConversion prepared = prepareConversion(rowJob(row, choices), row, installedCapabilities());
    const ConverterCommand command =
        renderCommand(prepared.plan.conversion.composed, prepared.plan.conversion.fitted);
    QElapsedTimer wall;
    wall.start();
    runCapturedChild(realConverterPath(), command.arguments, probeCaptureCapacity);
    const qint64 bytes = QFileInfo(command.outputPath).size();
    return {wall.elapsed() / 1000.0, bytes, bytes > 0};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QTemporaryDir folder;
    const QString clip = folder.filePath("clip.mkv");
    runCapturedChild(realConverterPath(),
                     {"-nostdin", "-y", "-f", "lavfi", "-i", "testsrc2=duration=30:size=1280x720:rate=30", "-f",
                      "lavfi", "-i", "sine=frequency=440:duration=30", "-c:v", "libx264", "-preset", "ultrafast",
                      "-crf", "12", "-c:a", "flac", clip},
                     probeCaptureCapacity);
    if (!QFileInfo::exists(clip))
        return 1;

    // Each new video codec in the format that preselects it.
    const int formats[] {51, 52, 53, 54};
    WindowUnderTest w({}, installedCapabilities());
    w.start();
    bool allCompleted = true;
    std::printf("%-22s %-18s %9s %9s %6s %12s %12s\n", "format", "codecs", "program", "alone", "ratio", "bytes",
                "bytes alone");
    for (int format : formats) {
        const QString label = makePanelChoice(w, format, QStringLiteral("preselection"));
        Configuration choices = w.configuration();
        choices.outputFolder = folder.filePath(QString::number(format));
        choices.processLimit = 1;
        QDir().mkpath(choices.outputFolder);
        const Timed program = convertWithTheProgram(choices, clip);
        const Timed alone = convertWithFfmpegAlone(choices, clip);
        allCompleted = allCompleted && program.completed && alone.completed;
        std::printf("%-22s %-18s %8.2fs %8.2fs %6.3f %12lld %12lld\n",
                    qPrintable(outputFormats[std::size_t(format)].displayName.toString()), qPrintable(label),
                    program.seconds, alone.seconds, alone.seconds > 0 ? program.seconds / alone.seconds : 0.0,
                    program.bytes, alone.bytes);
        std::fflush(stdout);
    }
    return allCompleted ? 0 : 1;
}
