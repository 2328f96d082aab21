#include "engine/command/CommandLineBuilder.h"

#include "catalogue/ChannelChoices.h"
#include "catalogue/CodecLookup.h"
#include "catalogue/FormatProfiles.h"
#include "catalogue/OptionSets.h"
#include "catalogue/OutputFormats.h"
#include "engine/command/CatalogueComponents.h"
#include "engine/command/CommandComposer.h"
#include "engine/command/CropFilter.h"
#include "engine/command/OutputNaming.h"
#include "engine/command/TrimCommand.h"
#include "job/PanelJob.h"
#include "text/DecimalText.h"

namespace {

int formatIndexOf(const Job &job)
{
    return findFormatByKey(job.formatKey).value_or(-1);
}

OutputFormat formatOf(const Job &job)
{
    const int formatIndex = formatIndexOf(job);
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

// The options of the catalogue's entry for the encoder: each names its quality switch.
const VideoOptions *videoOptionsOfEncoder(const QString &encoderText)
{
    const VideoCodecEntry *entry = firstEntryOfEncoder(encoderNameOf(encoderText));
    return entry ? entry->options : nullptr;
}

// The bitrate box holds a bitrate, or a quality level ("CRF 23") that asks the encoder for
// constant quality: its number goes as typed to the encoder's quality switch, "-crf"
// unless the codec entry names another.
void addVideoRate(VideoSettings &video, const QString &text, const VideoOptions *options)
{
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.startsWith(qualityLevelPrefix, Qt::CaseInsensitive)) {
        const QStringView qualitySwitch = options ? options->qualitySwitch : VideoOptions().qualitySwitch;
        video.options.append({qualitySwitch.toString(), trimmed.sliced(qualityLevelPrefix.size()).trimmed().toString()});
        return;
    }
    video.bitsPerSecond = videoBitsPerSecond(text);
}

VideoSettings videoSettings(const VideoChoice &choice)
{
    VideoSettings video {codecComponent(choice.codec.encoder), {}};
    if (!choice.frameWidth.isEmpty() && !choice.frameHeight.isEmpty())
        video.options.append({QStringLiteral("-s"), choice.frameWidth + u'x' + choice.frameHeight});
    addTypedOption(video.options, QStringLiteral("-r"), choice.frameRate);
    if (!choice.bitrate.isEmpty())
        addVideoRate(video, choice.bitrate, videoOptionsOfEncoder(choice.codec.encoder));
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

AudioSettings audioSettings(const AudioChoice &choice)
{
    AudioSettings audio {codecComponent(choice.codec.encoder), {}, {}};
    if (!choice.bitrate.isEmpty())
        audio.rate = audioRate(choice.bitrate, audio.encoder);
    // A label of no choice writes nothing, as "Default" does.
    const std::optional<int> choiceIndex = findChannelChoice(choice.channels);
    const int channels = choiceIndex ? channelValue(*choiceIndex) : defaultChannelValue;
    if (channels == 0)
        audio.options.append({QStringLiteral("-an"), {}});
    else if (channels > 0)
        audio.options.append({QStringLiteral("-ac"), QString::number(channels)});
    addTypedOption(audio.options, QStringLiteral("-ar"), choice.sampleRate);
    return audio;
}

} // namespace

bool fitsCommandLine(const ConverterCommand &command)
{
    return command.text.size() < commandLineCapacity;
}

StructuredCommand buildCommandLine(const Job &job, const MediaRecord &source)
{
    const int formatIndex = formatIndexOf(job);
    StructuredCommand command;
    command.inputPath = job.sourcePath;
    command.outputPath = makeOutputPath(job, source);
    command.muxer = formatMuxer(formatIndex);
    command.keptStreams = formatKeptStreams(formatIndex);
    if (job.video)
        command.video = videoSettings(*job.video);
    if (job.audio)
        command.audio = audioSettings(*job.audio);
    // A trim or crop that cannot be is refused before the run (RowConversion.h); "auto"
    // becomes a filter once the borders are found.
    if (const std::optional<TimeSpan> span = readTimeSpan(job.options.trimStart, job.options.trimEnd).span)
        addTrim(command, *span);
    if (const std::optional<CropMargins> margins = readCropMargins(job.options.crop))
        command.videoFilters << marginsCropFilter(*margins);
    return command;
}

StructuredCommand buildCommandLine(const Configuration &configuration, const QString &inputPath,
                                   const QString &outputSubfolder, const MediaRecord &source)
{
    Job job = jobFromConfiguration(configuration);
    job.sourcePath = inputPath;
    job.outputSubfolder = outputSubfolder;
    return buildCommandLine(job, source);
}

QString makeOutputName(const Job &job, const MediaRecord &source)
{
    const QStringView extension = formatOf(job).extension;
    // A pattern that names no output is refused when the conversion starts (JobScheduler).
    const QString &pattern = job.options.namePattern;
    if (!pattern.isEmpty() && namePatternRefusal(pattern).isEmpty())
        return renderNamePattern(pattern, nameFieldsOf(job.sourcePath, source), extension);
    QString name;
    if (!job.outputSubfolder.isEmpty())
        name += job.outputSubfolder + u'/';
    name += sourceBaseName(job.sourcePath);
    name += u'.';
    name += extension;
    return name;
}

QString makeOutputPath(const Job &job, const MediaRecord &source)
{
    QString path = job.outputFolder;
    if (!path.isEmpty() && !path.endsWith(u'/'))
        path += u'/';
    return path + makeOutputName(job, source);
}
