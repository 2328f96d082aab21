/*
 * Turns a job and a row's probed media into a conversion plan, or a reason to refuse it. The trim
 * decides how many seconds remain, those seconds settle a target bitrate, and that bitrate goes
 * into the composed command before it is fitted to the converter. Pass planning and the software
 * fallback build on the result. A refusal does not cut the preparation short, so the plan is
 * filled in even then and refusal must be checked before running it.
 */
#include "engine/conversion/RowConversion.h"

#include "engine/command/CommandLineBuilder.h"
#include "engine/converter/ConverterAdaptation.h"
#include "engine/command/CropFilter.h"
#include "engine/command/OutputNaming.h"
#include "engine/passes/PassPlanning.h"
#include "engine/converter/SoftwareFallback.h"
#include "engine/command/StreamCopy.h"
#include "engine/command/TrimCommand.h"
#include "job/PanelJob.h"
#include "list/ConversionRow.h"


namespace {

// Why the job's trim and crop cannot be, for this file and command; empty when they can.
QString optionRefusal(const Job &job, const TimeSpanReading &trim, const ConversionRow &row,
                      const StructuredCommand &composed)
{
    if (!trim.refusal.isEmpty())
        return trim.refusal;
    if (trim.span) {
        const QString bounds = trimBoundsRefusal(*trim.span, row.media.durationMicroseconds);
        if (!bounds.isEmpty())
            return bounds;
    }
    return cropRefusal(job.options.crop, copiesVideo(composed));
}

// The seconds of media the conversion writes, to the microsecond; 0 when unknown.
double exactMediaSeconds(const TimeSpanReading &trim, std::optional<qint64> durationMicroseconds)
{
    // With a 60 s file, a trim from 5 s to 20 s gives 15.0 and a trim from 5 s with no end gives
    // 55.0. Without an end or a known duration the result is 0.
    const qint64 start = trim.span ? trim.span->startMicroseconds : 0;
    const std::optional<qint64> end = trim.span && trim.span->endMicroseconds ? trim.span->endMicroseconds
                                                                              : durationMicroseconds;
    return end ? double(std::max<qint64>(*end - start, 0)) / 1e6 : 0.0;
}

// The job's conversion as composed and fitted; refusal says why the installed ffmpeg
// cannot run it.
FittedCommand composeConversion(const Job &job, const MediaRecord &media, std::optional<qint64> targetBitsPerSecond,
                                const ConverterCapabilities &converter, QString &refusal)
{
    // A copy, so that clearing the bitrate leaves the caller's job as the user set it.
    Job composedJob = job;
    // A target size asks for a bitrate, whatever the box held.
    if (targetBitsPerSecond && composedJob.video)
        composedJob.video->bitrate.clear();
    StructuredCommand composed = buildCommandLine(composedJob, media);
    composed.inputFormat = media.container;
    if (targetBitsPerSecond)
        composed.video.bitsPerSecond = targetBitsPerSecond;
    // The composed command must be complete by now, since the fitted one starts as a copy of it.
    // When refused, both come out the same.
    ConverterAdaptation fitted = adaptToConverter(composed, converter, hasAudio(media));
    refusal = fitted.refusal;
    return {std::move(composed), std::move(fitted.command)};
}

// The software encoder's conversion into the same output, for a hardware job.
std::optional<HardwareFallback> hardwareFallback(const Job &job, const MediaRecord &media,
                                                 std::optional<qint64> targetBitsPerSecond,
                                                 const ConverterCapabilities &converter)
{
    const std::optional<Job> software = softwareJob(job);
    if (!software)
        return std::nullopt;
    QString refusal;
    FittedCommand conversion = composeConversion(*software, media, targetBitsPerSecond, converter, refusal);
    // A fallback that the converter cannot run is dropped; it does not refuse the hardware job
    // itself.
    if (!refusal.isEmpty())
        return std::nullopt;
    // The note reads the composed command, so it has to be made before the conversion is moved
    // away.
    QString note = softwareFallbackNote(job, conversion.composed);
    return HardwareFallback {std::move(conversion), std::move(note)};
}

} // namespace

Job rowJob(const ConversionRow &row, const Configuration &configuration)
{
    Job job = row.ownJob.value_or(jobFromConfiguration(configuration));
    // The row's path and subfolder win over whatever its own job holds.
    job.sourcePath = row.inputPath;
    job.outputSubfolder = row.outputSubfolder;
    return job;
}

PreparedConversion prepareConversion(const Job &job, const ConversionRow &row, const ConverterCapabilities &converter)
{
    PreparedConversion prepared;
    prepared.job = job;
    const MediaRecord &media = row.media;
    const TimeSpanReading trim = readTimeSpan(job.options.trimStart, job.options.trimEnd);
    prepared.mediaSeconds = trim.span ? trimmedSeconds(*trim.span, media.durationMicroseconds) : row.durationSeconds;
    const TargetSettlement target = settleTargetBitrate(job, media, exactMediaSeconds(trim, media.durationMicroseconds));
    QString converterRefusal;
    const FittedCommand conversion =
        composeConversion(job, media, target.videoBitsPerSecond, converter, converterRefusal);
    const QString outputName = makeOutputName(job, media);
    // "a/b/c.mp4" gives "a/b". Without a slash the index is -1, which qMax turns into an empty
    // prefix.
    prepared.outputSubfolder = outputName.first(qMax(0, outputName.lastIndexOf(u'/')));
    if (trim.span && trim.span->startMicroseconds > 0 && copiesVideoOrAudio(conversion.composed))
        prepared.completionNote = copiedTrimNote(*trim.span);
    PassPlanning passes = planPasses(job, media, conversion);
    prepared.plan = std::move(passes.plan);
    // Set after the plan is moved in, which would otherwise overwrite it.
    prepared.plan.fallback = hardwareFallback(job, media, target.videoBitsPerSecond, converter);
    // All the refusals are worked out before the loop; their order here decides which single one
    // the user sees.
    for (const QString &refusal : {optionRefusal(job, trim, row, conversion.composed), converterRefusal,
                                   target.refusal, passes.refusal, namePatternFailure(job.options.namePattern)}) {
        if (!refusal.isEmpty()) {
            prepared.refusal = refusal;
            break;
        }
    }
    return prepared;
}
