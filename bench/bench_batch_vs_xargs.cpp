// Whether the converter converts a batch as fast as ffmpeg alone. Each batch is
// converted at a process limit of 2 by the conversion list and the job scheduler, as the
// main window converts it, and by `xargs -P 2` running the very same ffmpeg argument
// lists, rendered and fitted by the converter's own command builder; in turns, with the
// medians and their ratio (goals: 1.05 for 12 clips of 30 s, 1.02 for 60 clips of 1 s).
//
// Usage: bench_batch_vs_xargs [repeats, default 5]

#include "BenchSupport.h"

#include "engine/command/CommandRendering.h"
#include "engine/conversion/RowConversion.h"
#include "engine/batch/JobScheduler.h"
#include "list/MediaProbe.h"
#include "platform/ConverterProgram.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

constexpr int processLimit = 2;

struct Batch
{
    const char *name;
    int clips;
    int seconds;
    double goal;
};

constexpr Batch batches[] {
    {"12 clips of 30 s", 12, 30, 1.05},
    {"60 clips of 1 s", 60, 1, 1.02},
};

// The arguments of a row's conversion as a run prepares it, writing into its output's
// name itself rather than into a part file the program holds.
QStringList conversionArguments(const Configuration &choices, const ConversionRow &row,
                                const ConverterCapabilities &converter)
{
    const PreparedConversion prepared = prepareConversion(rowJob(row, choices), row, converter);
    const FittedCommand &conversion = prepared.plan.conversion;
    return prepared.refusal.isEmpty() ? renderCommand(conversion.composed, conversion.fitted).arguments : QStringList();
}

class BatchRuns
{
public:
    BatchRuns(const Batch &batch, const QString &folder, const ConverterCapabilities &converter)
        : converter(converter)
        , choices(aviChoices(QDir(folder).filePath("converted"), "320", "240"))
    {
        choices.processLimit = processLimit;
        const QString clip = makeTestClip(folder, "clip.mkv", batch.seconds, "320x240");
        for (int n = 0; n < batch.clips; ++n) {
            const QString input = QDir(folder).filePath(QStringLiteral("clip %1.mkv").arg(n));
            QFile::copy(clip, input);
            rows.push_back(probedRow(displayNameOf(input), input));
        }
        // xargs reads the argument lists separated by NUL and hands each ffmpeg the next
        // `argumentCount` of them; every list of a batch is equally long.
        for (const ConversionRow &row : rows) {
            const QStringList arguments = conversionArguments(choices, row, converter);
            if (argumentCount != 0 && arguments.size() != argumentCount)
                argumentCount = -1;
            if (argumentCount >= 0)
                argumentCount = int(arguments.size());
            for (const QString &argument : arguments)
                argumentLists += argument.toLocal8Bit() + '\0';
        }
        argumentFile = QDir(folder).filePath("arguments");
        QFile file(argumentFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(argumentLists) != argumentLists.size())
            argumentCount = -1;
    }

    bool isReady() const
    {
        return argumentCount > 0
            && std::all_of(rows.begin(), rows.end(), [](const ConversionRow &row) { return row.rowState == RowState::Ready; });
    }

    // Each returns the seconds of its whole batch, or -1 when a conversion failed.
    double byTheScheduler()
    {
        emptyOutputFolder();
        ConversionList list;
        for (const ConversionRow &row : rows)
            list.appendRow(row);
        JobScheduler scheduler(list, choices, converter);
        QEventLoop loop;
        QObject::connect(&scheduler, &JobScheduler::runEnded, &loop, &QEventLoop::quit);
        QElapsedTimer wall;
        wall.start();
        scheduler.startRun();
        loop.exec();
        const double seconds = wall.nsecsElapsed() / 1e9;
        for (int index = 0; index < list.rows().count(); ++index) {
            const ConversionRow &row = list.rows().at(index);
            if (row.rowState != RowState::Completed) {
                QTextStream(stderr) << row.displayName << ": " << row.errorText << Qt::endl;
                return -1;
            }
        }
        return seconds;
    }

    double byXargs()
    {
        emptyOutputFolder();
        QProcess xargs;
        // Arguments from standard input: each ffmpeg's own standard input is /dev/null.
        xargs.setStandardInputFile(argumentFile);
        xargs.setStandardOutputFile(QProcess::nullDevice());
        xargs.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer wall;
        wall.start();
        xargs.start("xargs", {"-0", "-P", QString::number(processLimit), "-n", QString::number(argumentCount),
                              findConverterProgram().path});
        const bool succeeded = xargs.waitForFinished(-1) && xargs.exitStatus() == QProcess::NormalExit
            && xargs.exitCode() == 0;
        const double seconds = wall.nsecsElapsed() / 1e9;
        if (!succeeded || QDir(choices.outputFolder).entryList(QDir::Files).size() != qsizetype(rows.size())) {
            QTextStream(stderr) << "xargs: " << xargs.errorString() << Qt::endl;
            return -1;
        }
        return seconds;
    }

private:
    // Both ways write the same output names, so each starts from an empty folder.
    void emptyOutputFolder()
    {
        QDir(choices.outputFolder).removeRecursively();
        QDir().mkpath(choices.outputFolder);
    }

    const ConverterCapabilities &converter;
    Configuration choices;
    std::vector<ConversionRow> rows;
    QByteArray argumentLists;
    QString argumentFile;
    int argumentCount = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int repeats = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    const ConverterCapabilities converter = askConverterCapabilities();
    bool allMet = true;
    for (const Batch &batch : batches) {
        QTemporaryDir folder;
        BatchRuns runs(batch, folder.path(), converter);
        if (!runs.isReady()) {
            QTextStream(stderr) << batch.name << ": the clips or their argument lists could not be made" << Qt::endl;
            return 1;
        }
        SideBySide sides(batch.name, "scheduler", "xargs -P 2", "s");
        if (!sides.measure(repeats, [&] { return runs.byTheScheduler(); }, [&] { return runs.byXargs(); }))
            return 1;
        sides.print(batch.goal);
        allMet = allMet && sides.ratio() <= batch.goal;
    }
    return allMet ? 0 : 2;
}
