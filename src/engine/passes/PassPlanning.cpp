/*
 * Settles what video bitrate a job's target size allows, and lists the ffmpeg runs that its
 * conversion takes. The bitrate has to be settled first: planPasses reads it back from the fitted
 * command as the first try of the target size step. Both hand back a refusal text, which is empty
 * when the job can run as asked.
 */
#include "engine/passes/PassPlanning.h"

#include "catalogue/CodecLookup.h"
#include "engine/command/CropFilter.h"
#include "engine/command/StreamCopy.h"
#include "engine/passes/TargetSize.h"

#include <QLocale>

namespace {

// What ffmpeg's own audio encoders give when asked for no bitrate.
constexpr qint64 usualAudioBitsPerSecond = 128'000;

const MediaStream *firstStream(const MediaRecord &media, MediaKind kind)
{
    for (const MediaStream &stream : media.streams) {
        if (stream.kind == kind && !stream.attachedPicture)
            return &stream;
    }
    return nullptr;
}

// The audio's share of a target: the job's bitrate, or the source's when the audio is
// copied or its bitrate left to ffmpeg.
qint64 audioBitsPerSecond(const Job &job, const MediaRecord &media)
{
    const MediaStream *audio = firstStream(media, MediaKind::Audio);
    if (!audio)
        return 0;
    const bool copied = job.audio && encoderNameOf(job.audio->codec.encoder) == streamCopyName;
    // The text counts kilobits and is read with a decimal point whatever the user's locale: "192"
    // gives 192000.
    if (job.audio && !copied && !job.audio->bitrate.isEmpty())
        return qint64(QLocale::c().toDouble(job.audio->bitrate) * 1000.0);
    return audio->bitRate > 0 ? audio->bitRate : usualAudioBitsPerSecond;
}

QString twoPassRefusal(const QString &encoderText)
{
    return QStringLiteral("A target size takes a video encoder that can encode in two passes (x264, x265, VP9, "
                          "AV1); \"%1\" cannot.")
        .arg(encoderText.isEmpty() ? QStringLiteral("Default") : encoderText);
}

} // namespace

TargetSettlement settleTargetBitrate(const Job &job, const MediaRecord &media, double mediaSeconds)
{
    if (!job.options.targetSizeBytes)
        return {};
    if (!job.video)
        return {std::nullopt, twoPassRefusal({})};
    if (!passSwitchesOf(encoderNameOf(job.video->codec.encoder)))
        return {std::nullopt, twoPassRefusal(job.video->codec.encoder)};
    // For 8,000,000 bytes over 60 seconds with audio at 128000, about 915,200 bit/s are left for
    // the video, which the rounding below makes 915000.
    const TargetBitrate bitrate =
        videoBitrateForTarget(*job.options.targetSizeBytes, mediaSeconds, audioBitsPerSecond(job, media));
    if (!bitrate.refusal.isEmpty())
        return {std::nullopt, bitrate.refusal};
    // Whole kilobits, as a bitrate typed in the box would be.
    return {bitrate.videoBitsPerSecond / 1000 * 1000, {}};
}

PassPlanning planPasses(const Job &job, const MediaRecord &media, const FittedCommand &conversion)
{
    PassPlan plan {conversion};
    if (job.options.crop == automaticCrop)
        plan.borders = BorderStep {media.durationMicroseconds};
    // A source without audio gets no loudness step and no refusal: there is nothing to measure.
    const MediaStream *audio = firstStream(media, MediaKind::Audio);
    if (job.options.loudness && audio) {
        // A copied stream is never decoded, so no filter can reach it. The plan returned here is
        // incomplete, so the refusal has to be looked at before the plan is used.
        if (copiesAudio(conversion.fitted))
            return {plan, QStringLiteral("Loudness normalisation changes the audio, so the audio cannot be "
                                                 "copied as it is: choose an audio codec.")};
        plan.loudness = LoudnessStep {*job.options.loudness, audio->sampleRate};
    }
    if (job.options.targetSizeBytes && job.video) {
        const std::optional<PassSwitches> switches = passSwitchesOf(encoderNameOf(job.video->codec.encoder));
        // An encoder that cannot do two passes is passed over silently here; settleTargetBitrate
        // is what refuses it.
        if (switches) {
            plan.targetSize = TargetSizeStep {*job.options.targetSizeBytes,
                                              conversion.fitted.video.bitsPerSecond.value_or(0), *switches};
        }
    }
    return {plan, {}};
}
