// How much processor time the converter itself spends while ffmpeg converts.
//
// Runs N simultaneous conversions (default 5) of a generated 10-second 320x240 clip
// through the conversion workers, with a host that does what the main window does with
// their reports, minus the window: each report is carried to the main thread while the
// worker waits, reports of a run that is over are ignored, and the rows are updated. The
// last line compares the processor time of this process with that of the ffmpeg children.
//
// Usage: converter_overhead [N]

#include "engine/CommandLineBuilder.h"
#include "engine/CommandRendering.h"
#include "engine/ConversionWorker.h"
#include "list/ConversionRows.h"
#include "list/MediaProbe.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>

#include <sys/resource.h>

namespace {

class WindowlessHost : public QObject, public ConversionHost
{
public:
    explicit WindowlessHost(ConversionRows &rows) : rows(rows) { }

    bool isRunOver(quint64 runNumber) const override { return runNumber != currentRun; }

    void showProgress(RowTicket ticket, const QString &newSizeText, int percent) override
    {
        onMainThread([=, this] {
            newSizes[ticket.row] = newSizeText;
            percents[ticket.row] = percent;
            ++progressReports;
        }, ticket);
    }

    void finishRow(RowTicket ticket, const ConversionOutcome &outcome) override
    {
        onMainThread([=, this] {
            rows.setRowState(ticket.row, outcome.rowState);
            if (outcome.rowState == RowState::Failed)
                rows.setErrorText(ticket.row, outcome.errorText);
        }, ticket);
    }

    void workerEnded() override
    {
        if (runningCount.fetch_sub(1) == 1)
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    }

    std::atomic<quint64> currentRun = 1;
    std::atomic<int> runningCount = 0;
    QHash<int, QString> newSizes;
    QHash<int, int> percents;
    int progressReports = 0;

private:
    template <typename Change>
    void onMainThread(Change change, RowTicket ticket)
    {
        QMetaObject::invokeMethod(this, [=, this] {
            if (ticket.runNumber == currentRun)
                change();
        }, Qt::BlockingQueuedConnection);
    }

    ConversionRows &rows;
};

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
    const ProbeResult probe = probeMedia(clip);
    if (probe.durationText.isEmpty()) {
        std::fprintf(stderr, "the converter program could not describe the clip\n");
        return 1;
    }

    const Configuration choices = aviChoices(folder.filePath("converted"), "320", "240");
    QDir().mkdir(choices.outputFolder);

    ConversionRows rows;
    WindowlessHost host(rows);
    QList<WorkerStart> starts;
    for (int row = 0; row < conversions; ++row) {
        // One input per row, so that no two rows write the same output.
        const QString input = folder.filePath(QStringLiteral("clip%1.mkv").arg(row));
        QFile::copy(clip, input);
        ConversionRow added;
        added.inputPath = input;
        added.mediaInfo = probe.mediaInfo;
        added.durationSeconds = durationToSeconds(probe.durationText);
        added.rowState = RowState::Converting;
        const ConverterCommand command = renderCommand(buildCommandLine(choices, input));
        added.outputPath = command.outputPath;
        rows.append(added);
        starts.append({&host, {row, host.currentRun}, command, added.durationSeconds});
    }

    const double ownBefore = processorSeconds(RUSAGE_SELF);
    const double childrenBefore = processorSeconds(RUSAGE_CHILDREN);
    QElapsedTimer wall;
    wall.start();
    host.runningCount = conversions;
    for (const WorkerStart &start : starts) {
        if (!startConversionWorker(start)) {
            std::fprintf(stderr, "no thread for a worker\n");
            return 1;
        }
    }
    application.exec();
    const double own = processorSeconds(RUSAGE_SELF) - ownBefore;
    const double children = processorSeconds(RUSAGE_CHILDREN) - childrenBefore;

    int completed = 0;
    for (int row = 0; row < rows.count(); ++row) {
        const ConversionRow &result = rows.at(row);
        completed += result.rowState == RowState::Completed ? 1 : 0;
        std::printf("row %d: %s, %s, %d%%%s\n", row, result.rowState == RowState::Completed ? "Completed" : "Error",
                    qPrintable(host.newSizes.value(row)), host.percents.value(row),
                    result.rowState == RowState::Completed ? "" : qPrintable(" - " + result.errorText.trimmed()));
    }
    std::printf("%d conversions of a %s clip: %.2f s wall, %d progress reports\n", conversions,
                qPrintable(probe.durationText), wall.elapsed() / 1000.0, host.progressReports);
    std::printf("converter process: %.3f s of processor time; ffmpeg children: %.3f s\n", own, children);
    std::printf("converter CPU overhead: %.3f%%\n", children > 0 ? own / children * 100.0 : 0.0);
    return completed == conversions ? 0 : 1;
}
