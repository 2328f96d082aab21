#include "engine/CommandLineBuilder.h"

#include "catalogue/ChannelChoices.h"
#include "catalogue/OptionSets.h"
#include "catalogue/OutputFormats.h"
#include "engine/CatalogueComponents.h"
#include "engine/CommandComposer.h"
#include "text/DecimalText.h"

namespace {

OutputFormat formatAt(int formatIndex)
{
    return isValidFormatIndex(formatIndex) ? outputFormats[std::size_t(formatIndex)] : OutputFormat {};
}

void addTypedOption(QList<StreamOption> &options, const QString &name, const QString &value)
{
    if (!value.isEmpty())
        options.append({name, value});
}

// The bitrate fields hold kbit/s; ffmpeg wants bit/s. The video product wraps around as
// 32-bit arithmetic does.
qint32 videoBitsPerSecond(const QString &kilobits)
{
    return qint32(quint32(readDecimalInteger(kilobits)) * 1000u);
}

// The bitrate box holds a bitrate, or a quality level ("CRF 23") that asks the encoder for
// constant quality: its number goes as typed to the encoder's quality switch, "-crf"
// unless the codec entry names another.
StreamOption videoRateOption(const QString &text, const VideoOptions *options)
{
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.startsWith(qualityLevelPrefix, Qt::CaseInsensitive)) {
        const QStringView qualitySwitch = options ? options->qualitySwitch : VideoOptions().qualitySwitch;
        return {qualitySwitch.toString(), trimmed.sliced(qualityLevelPrefix.size()).trimmed().toString()};
    }
    return {QStringLiteral("-b"), QString::number(videoBitsPerSecond(text))};
}

VideoSettings videoSettings(const Configuration &c, bool showAll)
{
    const VideoOptions *options = showAll ? nullptr : videoOptionsAt(c.formatIndex, c.videoCodecIndex);
    VideoSettings video {codecEncoder(StreamKind::Video, c.formatIndex, showAll, c.videoCodecIndex), {}};
    if (!c.frameWidth.isEmpty() && !c.frameHeight.isEmpty())
        video.options.append({QStringLiteral("-s"), c.frameWidth + u'x' + c.frameHeight});
    addTypedOption(video.options, QStringLiteral("-r"), c.frameRate);
    if (!c.videoBitrate.isEmpty())
        video.options.append(videoRateOption(c.videoBitrate, options));
    return video;
}

// The old Vorbis encoder is asked for a quality, as it wants; libvorbis takes a bitrate.
AudioRate audioRate(const QString &kilobitText, const std::optional<ConverterComponent> &encoder)
{
    const double kilobits = readDecimalNumber(kilobitText);
    if (encoder && encoder->name == u"vorbis")
        return {AudioRate::Measure::VorbisQuality, truncateToInteger(kilobits / kilobitsPerVorbisQualityStep)};
    return {AudioRate::Measure::BitsPerSecond, truncateToInteger(kilobits * 1000)};
}

AudioSettings audioSettings(const Configuration &c, bool showAll)
{
    AudioSettings audio {codecEncoder(StreamKind::Audio, c.formatIndex, showAll, c.audioCodecIndex), {}, {}};
    if (!c.audioBitrate.isEmpty())
        audio.rate = audioRate(c.audioBitrate, audio.encoder);
    const int channels = channelValue(c.channelsIndex);
    if (channels == 0)
        audio.options.append({QStringLiteral("-an"), {}});
    else if (channels > 0)
        audio.options.append({QStringLiteral("-ac"), QString::number(channels)});
    addTypedOption(audio.options, QStringLiteral("-ar"), c.sampleRate);
    return audio;
}

} // namespace

bool fitsCommandLine(const ConverterCommand &command)
{
    return command.text.size() < commandLineCapacity;
}

StructuredCommand buildCommandLine(const Configuration &configuration, const QString &inputPath,
                                   const QString &outputSubfolder)
{
    const bool showAll = isShowAllOn(configuration);
    StructuredCommand command;
    command.inputPath = inputPath;
    command.outputPath = makeOutputPath(configuration, inputPath, outputSubfolder);
    command.muxer = formatMuxer(configuration.formatIndex);
    command.keptStreams = formatKeptStreams(configuration.formatIndex);
    if (configuration.videoCodecIndex != 0)
        command.video = videoSettings(configuration, showAll);
    if (configuration.audioCodecIndex != 0)
        command.audio = audioSettings(configuration, showAll);
    return command;
}

QString makeOutputPath(const Configuration &configuration, const QString &inputPath, const QString &outputSubfolder)
{
    const qsizetype nameStart = inputPath.lastIndexOf(u'/') + 1;
    const qsizetype lastFullStop = inputPath.lastIndexOf(u'.');
    // Only a full stop inside the file name ends its base name; one in a folder name, or
    // the one that begins a hidden file's name, does not.
    const qsizetype baseEnd = lastFullStop > nameStart ? lastFullStop : inputPath.size();

    QString path = configuration.outputFolder;
    if (!path.isEmpty() && !path.endsWith(u'/'))
        path += u'/';
    if (!outputSubfolder.isEmpty())
        path += outputSubfolder + u'/';
    path += QStringView(inputPath).sliced(nameStart, baseEnd - nameStart);
    path += u'.';
    path += formatAt(configuration.formatIndex).extension;
    return path;
}
