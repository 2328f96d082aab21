/*
 * Runs one row's conversion on a thread of its own, hands the outcome to the host and removes an
 * output that was not completed.
 */
#include "engine/ConversionWorker.h"

#include "engine/ConverterRun.h"
#include "engine/PlannedConversion.h"

void convertRow(const WorkerStart &start, std::stop_token stop)
{
    // Stays empty when the fallback run returns nothing; the row is then not finished.
    std::optional<ConversionOutcome> outcome;
    if (start.passes) {
        outcome = runPlannedConversion(start, std::move(stop));
    } else if (const std::optional<RunEnd> ended = runConversionWithFallback(start, std::move(stop))) {
        outcome = ended->outcome;
    }
    // Trimming drops the blank line left by an empty errorText.
    if (outcome && outcome->rowState == RowState::Completed && !start.completionNote.isEmpty())
        outcome->errorText = QStringList {start.completionNote, outcome->errorText}.join(u"\n\n").trimmed();
    if (outcome)
        start.host->finishRow(start.ticket, *outcome);
    // The output was made for this conversion alone; what did not finish is no file.
    if (!outcome || outcome->rowState != RowState::Completed)
        removeReservedOutput(start.command.outputPath, start.outputIdentity);
    start.host->workerEnded(start.ticket);
}

std::jthread launchConversionWorker(WorkerStart start)
{
    // The closure owns start, so convertRow's reference lasts as long as the thread.
    return std::jthread([start = std::move(start)](std::stop_token stop) { convertRow(start, std::move(stop)); });
}
