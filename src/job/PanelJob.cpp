#include "job/PanelJob.h"

#include "catalogue/ChannelChoices.h"
#include "catalogue/CodecLookup.h"
#include "catalogue/OutputFormats.h"
#include "settings/Configuration.h"

namespace {

// Position 0, "Default", names no codec: the stream is left to ffmpeg.
std::optional<JobCodec> codecAt(StreamKind kind, const Configuration &c, int position)
{
    if (position == 0)
        return std::nullopt;
    const bool showAll = isShowAllOn(c);
    return JobCodec {codecLabel(kind, c.formatIndex, showAll, position).toString(),
                     codecArgument(kind, c.formatIndex, showAll, position).value_or(QStringView()).toString()};
}

QString channelsLabel(int channelsIndex)
{
    if (channelsIndex < 0 || channelsIndex >= int(channelChoices.size()))
        return channelChoices.front().label.toString();
    return channelChoices[std::size_t(channelsIndex)].label.toString();
}

} // namespace

Job jobFromConfiguration(const Configuration &c)
{
    Job job;
    if (isValidFormatIndex(c.formatIndex))
        job.formatKey = outputFormats[std::size_t(c.formatIndex)].key.toString();
    if (const std::optional<JobCodec> codec = codecAt(StreamKind::Video, c, c.videoCodecIndex))
        job.video = VideoChoice {*codec, c.frameWidth, c.frameHeight, c.frameRate, c.videoBitrate, {}};
    if (const std::optional<JobCodec> codec = codecAt(StreamKind::Audio, c, c.audioCodecIndex))
        job.audio = AudioChoice {*codec, channelsLabel(c.channelsIndex), c.sampleRate, c.audioBitrate, {}};
    job.outputFolder = c.outputFolder;
    return job;
}
