#include "engine/conversion/PreviewSample.h"

#include "list/ConversionRow.h"

#include <algorithm>

std::optional<TimeSpan> previewSpan(const JobOptions &options, std::optional<qint64> durationMicroseconds,
                                    qint64 lengthMicroseconds)
{
    const TimeSpanReading trim = readTimeSpan(options.trimStart, options.trimEnd);
    if (!trim.refusal.isEmpty())
        return std::nullopt;
    const TimeSpan span = trim.span.value_or(TimeSpan {});
    const std::optional<qint64> end = span.endMicroseconds ? span.endMicroseconds : durationMicroseconds;
    // Without a known end, the sample begins where the span does.
    if (!end)
        return TimeSpan {span.startMicroseconds, span.startMicroseconds + lengthMicroseconds};
    const qint64 length = std::min(lengthMicroseconds, *end - span.startMicroseconds);
    if (length <= 0)
        return std::nullopt;
    const qint64 start = span.startMicroseconds + (*end - span.startMicroseconds - length) / 2;
    return TimeSpan {start, start + length};
}

Job previewJob(Job job, const TimeSpan &sample, const QString &folder)
{
    job.options.trimStart = secondsText(sample.startMicroseconds);
    job.options.trimEnd = sample.endMicroseconds ? secondsText(*sample.endMicroseconds) : QString();
    job.outputFolder = folder;
    job.outputSubfolder.clear();
    // The sample is named after its source, in the folder itself.
    job.options.namePattern.clear();
    return job;
}

PreparedConversion preparePreview(const Job &job, const ConversionRow &row, const ConverterCapabilities &converter,
                                  const QString &folder, qint64 lengthMicroseconds)
{
    PreparedConversion whole = prepareConversion(job, row, converter);
    const std::optional<TimeSpan> sample =
        previewSpan(job.options, row.media.durationMicroseconds, lengthMicroseconds);
    if (!whole.refusal.isEmpty())
        return whole;
    if (!sample) {
        whole.refusal = QStringLiteral("The file has no media to take a sample of.");
        return whole;
    }
    // A target size gives the sample the bitrate the whole file gets, in one pass: aimed at
    // the same size, ten seconds would get the bitrate of the whole length.
    Job sampled = previewJob(whole.job, *sample, folder);
    const std::optional<qint64> targetBitsPerSecond = whole.plan.conversion.composed.video.bitsPerSecond;
    const bool targeted = sampled.options.targetSizeBytes && targetBitsPerSecond && sampled.video;
    sampled.options.targetSizeBytes.reset();
    if (targeted)
        sampled.video->bitrate.clear();
    PreparedConversion prepared = prepareConversion(sampled, row, converter);
    if (targeted) {
        prepared.plan.conversion.composed.video.bitsPerSecond = targetBitsPerSecond;
        prepared.plan.conversion.fitted.video.bitsPerSecond = targetBitsPerSecond;
    }
    return prepared;
}
