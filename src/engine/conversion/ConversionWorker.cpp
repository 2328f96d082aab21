/*
 * Carries one row from its first command to its last report on the worker's thread. The runner
 * sends conversions into the part file and runs the other passes without it; a completed plan is
 * then published, anything else discards the part file, and the host hears the outcome before
 * workerEnded.
 */
#include "engine/conversion/ConversionWorker.h"

#include "engine/passes/BorderDetection.h"
#include "engine/conversion/ConversionSteps.h"
#include "engine/run/PartFile.h"

namespace {

// Runs each command of the plan for real, the conversions into the part file.
class ConversionRunner final : public StepRunner
{
public:
    ConversionRunner(const WorkerStart &start, std::stop_token stop)
        : start(start)
        , stop(std::move(stop))
    {
    }

    std::optional<RunEnd> run(RunKind kind, const ConverterCommand &command, ConversionHost &progress) override
    {
        if (kind == RunKind::Conversion)
            return runConversion(progress, start.ticket, start.durationSeconds, command, *start.output, stop);
        return runAuxiliaryPass(progress, start.ticket, start.durationSeconds, command, stop);
    }

    QByteArray capture(const QStringList &arguments) override { return captureBorderPoint(arguments, stop); }

    qint64 outputSize() const override { return start.output->writtenBytes(); }
    bool stopRequested() const override { return stop.stop_requested(); }

private:
    // Held by reference, so the start must outlive the runner; convertRow's caller keeps it for
    // the whole call.
    const WorkerStart &start;
    std::stop_token stop;
};

} // namespace

void convertRow(const WorkerStart &start, std::stop_token stop)
{
    ConversionRunner runner(start, std::move(stop));
    std::optional<ConversionOutcome> outcome =
        runConversionSteps(start.plan, runner, *start.host, start.durationSeconds);
    // Published before the outcome is reported, since failing to give the file its name turns a
    // completed conversion into a failed one.
    if (outcome && outcome->rowState == RowState::Completed) {
        if (const std::optional<QString> failure = start.output->publish())
            outcome = failedConversion(*failure);
        else
            outcome->outputPath = start.output->finalPath();
    }
    // Trimming removes the blank lines that the join leaves when there is no other text.
    if (outcome && outcome->rowState == RowState::Completed && !start.completionNote.isEmpty())
        outcome->errorText = QStringList {start.completionNote, outcome->errorText}.join(u"\n\n").trimmed();
    // The part file was made for this conversion alone; what did not finish is no file.
    if (!outcome || outcome->rowState != RowState::Completed)
        start.output->discard();
    if (outcome)
        start.host->finishRow(start.ticket, *outcome);
    start.host->workerEnded(start.ticket);
}

std::jthread launchConversionWorker(WorkerStart start)
{
    // The thread's function owns the start, so the reference convertRow takes holds as long as the
    // thread runs.
    return std::jthread([start = std::move(start)](std::stop_token stop) { convertRow(start, std::move(stop)); });
}
