/*
 * Turns a job for a hardware encoder into the same job for a software encoder, and words the note
 * that tells the user about it. softwareJob finds the hardware entry by its encoder name, then
 * looks in the job's own format for a software entry that encodes the same codec. Codec and
 * quality level are replaced in a copy, so the job passed in stays as it was. Without a matching
 * entry there is no fallback.
 */
#include "engine/converter/SoftwareFallback.h"

#include "catalogue/CodecLookup.h"
#include "catalogue/FormatProfiles.h"
#include "catalogue/OptionSets.h"
#include "catalogue/OutputFormats.h"
#include "engine/command/CommandLineBuilder.h"
#include "job/Job.h"

#include <algorithm>

namespace {

// The level of the same rank in the software encoder's list, where both lists have levels;
// the text as it was otherwise.
QString matchingLevel(const QString &chosen, const VideoOptions *hardware, const VideoOptions *software)
{
    if (!hardware || !software || software->qualityLevels.empty())
        return chosen;
    // The position in the list is what carries over, since the two encoders name their levels on
    // different scales. A text that is not in the hardware list has no rank and gives the software
    // default.
    const auto found = std::ranges::find(hardware->qualityLevels, QStringView(chosen).trimmed());
    if (found == hardware->qualityLevels.end())
        return software->defaultBitrate.toString();
    // Held to the last software level when that list is shorter: index 4 of five hardware levels
    // becomes min(4, 2) = 2 in a list of three.
    const std::size_t rank = std::min(std::size_t(found - hardware->qualityLevels.begin()),
                                      software->qualityLevels.size() - 1);
    return software->qualityLevels[rank].toString();
}

} // namespace

std::optional<Job> softwareJob(const Job &job)
{
    if (!job.video)
        return std::nullopt;
    const VideoCodecEntry *hardware = firstEntryOfEncoder(encoderNameOf(job.video->codec.encoder));
    const std::optional<int> format = findFormatByKey(job.formatKey);
    if (!hardware || hardware->hardware == HardwareInterface::None || !format)
        return std::nullopt;
    // The software entry of the job's own format, as its list names it.
    const VideoCodecEntry *software = nullptr;
    // The first software entry with the wanted encoder name wins, so the order of the format's
    // list decides between several.
    for (const VideoCodecEntry &entry : formatProfiles[std::size_t(*format)].videoEntries) {
        if (entry.hardware == HardwareInterface::None && encoderNameOf(entry.argument) == hardware->softwareEncoder) {
            software = &entry;
            break;
        }
    }
    if (!software)
        return std::nullopt;
    Job fallback = job;
    fallback.video->codec = {software->label.toString(), software->argument.toString()};
    // Levels are told from bitrates by their prefix. A bitrate means the same to both encoders and
    // is left alone.
    if (QStringView(job.video->bitrate).trimmed().startsWith(qualityLevelPrefix, Qt::CaseInsensitive))
        fallback.video->bitrate = matchingLevel(job.video->bitrate, hardware->options, software->options);
    return fallback;
}

QString softwareFallbackNote(const Job &hardwareJob, const StructuredCommand &software)
{
    // hardwareJob must have video settings, as a job that softwareJob accepted does. Both texts go
    // in with one arg call, so a "%2" inside the label is not taken for a placeholder.
    const QString encoder = software.video.encoder ? software.video.encoder->name : QString();
    return QStringLiteral("The hardware encoder %1 failed before converting anything; the file was converted again "
                          "with the software encoder \"%2\".")
        .arg(hardwareJob.video->codec.label, encoder);
}
