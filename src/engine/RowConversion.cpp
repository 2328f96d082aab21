/*
 * Turns a row of the list into what a worker needs to convert it. rowJob settles whose settings
 * apply, prepareConversion composes the command, fits it to the converter and plans any further
 * runs, and workerStart puts the reserved output path into copies of those commands. A job that
 * cannot run still comes back filled in, so only the refusal text tells it from one that can.
 */
#include "engine/RowConversion.h"

#include "engine/CommandLineBuilder.h"
#include "engine/CommandRendering.h"
#include "engine/ConverterAdaptation.h"
#include "engine/CropFilter.h"
#include "engine/OutputFile.h"
#include "engine/OutputNaming.h"
#include "engine/PassPlanning.h"
#include "engine/SoftwareFallback.h"
#include "engine/StreamCopy.h"
#include "engine/TrimCommand.h"
#include "job/PanelJob.h"
#include "list/ConversionRow.h"
#include "list/MediaProbe.h"

namespace {

// Why the job's trim and crop cannot be, for this file and command; empty when they can.
QString optionRefusal(const Job &job, const TimeSpanReading &trim, const ConversionRow &row,
                      const StructuredCommand &composed)
{
    if (!trim.refusal.isEmpty())
        return trim.refusal;
    if (trim.span) {
        // The bounds are checked against the probed duration, which may be unknown, and only once
        // the trim text itself has been read without a refusal.
        const QString bounds = trimBoundsRefusal(*trim.span, row.media.durationMicroseconds);
        if (!bounds.isEmpty())
            return bounds;
    }
    // The crop depends on the composed command because it matters whether the video stream is
    // copied or encoded.
    return cropRefusal(job.options.crop, copiesVideo(composed));
}

// The seconds of media the conversion writes, to the microsecond; 0 when unknown.
double exactMediaSeconds(const TimeSpanReading &trim, std::optional<qint64> durationMicroseconds)
{
    const qint64 start = trim.span ? trim.span->startMicroseconds : 0;
    // A trim without an end runs to the end of the file: with a start of 4 s and a duration of 10
    // s the result is 6.0.
    const std::optional<qint64> end = trim.span && trim.span->endMicroseconds ? trim.span->endMicroseconds
                                                                              : durationMicroseconds;
    // A start past the end counts as 0 seconds rather than a negative length.
    return end ? double(std::max<qint64>(*end - start, 0)) / 1e6 : 0.0;
}

} // namespace

Job rowJob(const ConversionRow &row, const Configuration &configuration)
{
    // Path and subfolder are set after the settings are chosen, so the row's values replace
    // whatever its own job carried for them.
    Job job = row.ownJob.value_or(jobFromConfiguration(configuration));
    job.sourcePath = row.inputPath;
    job.outputSubfolder = row.outputSubfolder;
    return job;
}

PreparedConversion prepareConversion(const Job &job, const ConversionRow &row, const ConverterCapabilities &converter)
{
    PreparedConversion prepared;
    prepared.job = job;
    const TimeSpanReading trim = readTimeSpan(job.options.trimStart, job.options.trimEnd);
    // This figure is kept in whole seconds for the progress display; the target bitrate below is
    // worked out from the exact length instead.
    prepared.mediaSeconds = trim.span ? trimmedSeconds(*trim.span, row.media.durationMicroseconds) : row.durationSeconds;
    // Must come before buildCommandLine, since it writes the bitrate into prepared.job, from which
    // the command is composed. A refusal is only held here and ranked with the others at the end.
    const std::optional<QString> targetRefusal =
        settleTargetBitrate(prepared.job, row.media, exactMediaSeconds(trim, row.media.durationMicroseconds));
    prepared.composed = buildCommandLine(prepared.job, row.media);
    prepared.composed.inputFormat = row.media.container;
    prepared.inputHasAudio = describesAudio(row.mediaInfo);
    if (trim.span && trim.span->startMicroseconds > 0 && copiesVideoOrAudio(prepared.composed))
        prepared.completionNote = copiedTrimNote(*trim.span);
    // Only the command is moved out of the result; its refusal stays behind and is read in the
    // loop below.
    ConverterAdaptation fitted = adaptToConverter(prepared.composed, converter, prepared.inputHasAudio);
    prepared.fitted = std::move(fitted.command);
    PassPlanning passes = planPasses(prepared.job, row.media, {prepared.composed, prepared.fitted});
    prepared.passes = std::move(passes.plan);
    // The first text that is not empty wins, so the order ranks the reasons: trim and crop, then
    // the converter, the target size, the passes and last the name pattern. The user is told one
    // reason, even when several apply.
    for (const QString &refusal : {optionRefusal(job, trim, row, prepared.composed), fitted.refusal,
                                   targetRefusal.value_or(QString()), passes.refusal,
                                   namePatternFailure(job.options.namePattern)}) {
        if (!refusal.isEmpty()) {
            prepared.refusal = refusal;
            break;
        }
    }
    return prepared;
}

WorkerStart workerStart(const PreparedConversion &prepared, ConversionHost *host, RowTicket ticket,
                        const ReservedOutput &output, const ConverterCapabilities &converter)
{
    StructuredCommand composed = prepared.composed;
    StructuredCommand fitted = prepared.fitted;
    // Both commands need the reserved path, because the rendering takes its text from one and what
    // runs from the other.
    composed.outputPath = fitted.outputPath = output.path;
    std::optional<PassPlan> passes = prepared.passes;
    // The plan holds its own pair of commands for the conversion, which would otherwise keep the
    // path composed before the reservation.
    if (passes)
        passes->conversion.composed.outputPath = passes->conversion.fitted.outputPath = output.path;
    // The text stays the line the builder composed; only what runs is fitted.
    return WorkerStart {host,
                        ticket,
                        renderCommand(composed, fitted),
                        prepared.mediaSeconds,
                        output.identity,
                        softwareFallback(prepared.job, output.path, converter, prepared.inputHasAudio),
                        std::move(passes),
                        prepared.completionNote};
}
