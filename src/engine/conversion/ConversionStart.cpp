/*
 * Takes a prepared conversion to a running worker: it checks the refusal, makes the subfolder,
 * reserves the part file and hands the plan to the launcher. A step that fails leaves its failure
 * text and no worker, so a caller can tell success by the worker being there.
 */
#include "engine/conversion/ConversionStart.h"

#include "engine/run/OutputFile.h"
#include "engine/run/PartFile.h"

#include <QDir>
#include <QFileInfo>

#include <system_error>

PassPlan planWritingInto(PassPlan plan, const QString &finalPath)
{
    // The text names the output; what runs writes into the descriptor it is handed.
    plan.conversion.composed.outputPath = finalPath;
    plan.conversion.fitted.outputPath = partFileArgument.toString();
    if (plan.fallback) {
        plan.fallback->conversion.composed.outputPath = finalPath;
        plan.fallback->conversion.fitted.outputPath = partFileArgument.toString();
    }
    return plan;
}

StartedConversion startConversion(const PreparedConversion &prepared, ConversionHost *host, RowTicket ticket,
                                  const WorkerLauncher &launchWorker)
{
    StartedConversion started;
    // Set before anything can fail, so that a refused row still names the composed output.
    started.outputPath = prepared.composedOutputPath();
    if (!prepared.refusal.isEmpty()) {
        started.failure = prepared.refusal;
        return started;
    }
    const QString &subfolder = prepared.outputSubfolder;
    const QString &outputFolder = prepared.job.outputFolder;
    if (!subfolder.isEmpty()) {
        // Looked at before mkpath, which would follow a link out of the output folder.
        if (const std::optional<QString> linked = linkedSubfolderText(outputFolder, subfolder)) {
            started.failure = *linked;
            return started;
        }
        if (QFileInfo(outputFolder).isDir())
            QDir(outputFolder).mkpath(subfolder);
    }
    std::shared_ptr<PartFile> output = PartFile::reserveFor(prepared.composedOutputPath(), started.failure);
    if (!output)
        return started;
    started.outputPath = output->finalPath();
    started.partPath = output->partPath();
    WorkerStart start {host, ticket, planWritingInto(prepared.plan, output->finalPath()), prepared.mediaSeconds, output,
                       prepared.completionNote};
    // Gives up this function's share of the part file, so that a launch that throws destroys it
    // along with the start.
    output.reset();
    try {
        started.worker = launchWorker(std::move(start));
    } catch (const std::system_error &) {
        // The part file went with the start that was never handed over.
        started.partPath.clear();
        started.failure = QStringLiteral("The conversion could not be started: no worker thread could be created.");
    }
    return started;
}
