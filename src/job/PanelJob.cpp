/*
 * Translates between the option panel's state, which holds list positions, and a job, which holds
 * keys and labels. jobFromConfiguration goes from positions to texts with codecAt, and applyJob
 * goes back with codecPosition, which placeCodecs uses to find the list mode as well. Position 0
 * of a codec list is "Default" throughout and corresponds to a stream without a choice in the job.
 * A label that is no longer found falls back to a preselection or to the first entry, while an
 * unknown format makes applyJob fail.
 */
#include "job/PanelJob.h"

#include "catalogue/ChannelChoices.h"
#include "catalogue/CodecLookup.h"
#include "catalogue/OutputFormats.h"
#include "settings/Configuration.h"

std::optional<JobCodec> codecAt(StreamKind kind, int formatIndex, bool showAll, int position)
{
    // "Default" becomes no codec at all, so the caller leaves out the whole stream.
    if (position == 0)
        return std::nullopt;
    return JobCodec {codecLabel(kind, formatIndex, showAll, position).toString(),
                     codecArgument(kind, formatIndex, showAll, position).value_or(QStringView()).toString()};
}

std::optional<int> codecPosition(const JobCodec &codec, StreamKind kind, int formatIndex, bool showAll)
{
    if (codec.label.isEmpty() && codec.encoder.isEmpty())
        return 0;
    // "Default" has no encoder text, so a codec that names it is no entry.
    const std::optional<int> position = findCodecByLabel(kind, formatIndex, showAll, codec.label);
    // The label alone is not enough: the encoder must also be the one the catalogue gives at that
    // position, so "H264" with another entry's encoder text is not found.
    if (!position || codecArgument(kind, formatIndex, showAll, *position) != codec.encoder)
        return std::nullopt;
    return position;
}

namespace {

QString channelsLabel(int channelsIndex)
{
    // A position outside the list takes the label of the first entry. The test also has to precede
    // the cast below, which would turn a negative index into a huge one.
    if (channelsIndex < 0 || channelsIndex >= int(channelChoices.size()))
        return channelChoices.front().label.toString();
    return channelChoices[std::size_t(channelsIndex)].label.toString();
}

std::optional<JobCodec> codecOf(const Job &job, StreamKind kind)
{
    if (kind == StreamKind::Video)
        return job.video ? std::optional(job.video->codec) : std::nullopt;
    return job.audio ? std::optional(job.audio->codec) : std::nullopt;
}

// The position of the job's codec in the list of that mode; "Default" for none.
std::optional<int> codecPosition(const Job &job, StreamKind kind, int formatIndex, bool showAll)
{
    const std::optional<JobCodec> codec = codecOf(job, kind);
    return codec ? codecPosition(*codec, kind, formatIndex, showAll) : 0;
}

// The mode and positions in which both codecs are found, the format's own lists first.
// A job read from a file may mix the modes; its codecs then take the format's own lists,
// and one that is not there the panel's preselection.
void placeCodecs(const Job &job, Configuration &c)
{
    // One showAll setting governs both codec lists, so a mode counts only if both codecs are found
    // in it. A stream without a codec is found in either mode, at 0.
    for (const bool showAll : {false, true}) {
        const std::optional<int> video = codecPosition(job, StreamKind::Video, c.formatIndex, showAll);
        const std::optional<int> audio = codecPosition(job, StreamKind::Audio, c.formatIndex, showAll);
        if (video && audio) {
            c.showAll = showAll ? 1 : 0;
            c.videoCodecIndex = *video;
            c.audioCodecIndex = *audio;
            return;
        }
    }
    // Reached when neither mode holds both codecs. Each stream is then placed by itself, so one
    // codec that is found keeps its place even if the other falls back.
    c.showAll = 0;
    for (const StreamKind kind : {StreamKind::Video, StreamKind::Audio}) {
        codecIndexOf(c, kind) =
            codecPosition(job, kind, c.formatIndex, false).value_or(preselectedCodecPosition(kind, c.formatIndex, false));
    }
}

} // namespace

// Leaves sourcePath and outputSubfolder empty for the caller to fill. For a stream at "Default"
// the panel's values are dropped: a frame width typed there does not reach the job.
Job jobFromConfiguration(const Configuration &c)
{
    Job job;
    if (isValidFormatIndex(c.formatIndex))
        job.formatKey = outputFormats[std::size_t(c.formatIndex)].key.toString();
    const bool showAll = isShowAllOn(c);
    if (const std::optional<JobCodec> codec = codecAt(StreamKind::Video, c.formatIndex, showAll, c.videoCodecIndex))
        job.video = VideoChoice {*codec, c.frameWidth, c.frameHeight, c.frameRate, c.videoBitrate, {}};
    if (const std::optional<JobCodec> codec = codecAt(StreamKind::Audio, c.formatIndex, showAll, c.audioCodecIndex))
        job.audio = AudioChoice {*codec, channelsLabel(c.channelsIndex), c.sampleRate, c.audioBitrate, {}};
    job.outputFolder = c.outputFolder;
    job.options = c.jobOptions;
    return job;
}

bool applyJob(const Job &job, Configuration &configuration)
{
    // The only failure, and it comes before the first write, so the configuration is untouched
    // when false is returned.
    const std::optional<int> formatIndex = findFormatByKey(job.formatKey);
    if (!formatIndex)
        return false;
    Configuration &c = configuration;
    c.formatIndex = *formatIndex;
    // The order matters: placeCodecs looks codecs up by c.formatIndex, and preselectedValues is
    // handed c with the format and codecs already in place.
    placeCodecs(job, c);
    // A stream left at "Default" takes what the panel shows for it: its preselection.
    const PreselectedValues preselected = preselectedValues(c);
    if (job.video) {
        c.frameWidth = job.video->frameWidth;
        c.frameHeight = job.video->frameHeight;
        c.frameRate = job.video->frameRate;
        c.videoBitrate = job.video->bitrate;
    } else {
        setFrameSize(c, preselected.frameSize);
        c.frameRate = preselected.frameRate;
        c.videoBitrate = preselected.videoBitrate;
    }
    if (job.audio) {
        // A label that is not in the list selects its first entry, the same fallback that
        // channelsLabel uses in the other direction.
        c.channelsIndex = findChannelChoice(job.audio->channels).value_or(0);
        c.sampleRate = job.audio->sampleRate;
        c.audioBitrate = job.audio->bitrate;
    } else {
        c.channelsIndex = preselected.channelsIndex;
        c.sampleRate = preselected.sampleRate;
        c.audioBitrate = preselected.audioBitrate;
    }
    // A job without a folder keeps the one already configured. The job's source, subfolder and
    // unknown fields are not carried over.
    if (!job.outputFolder.isEmpty())
        c.outputFolder = job.outputFolder;
    c.jobOptions = job.options;
    return true;
}
