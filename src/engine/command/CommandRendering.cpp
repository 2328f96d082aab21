/*
 * Flattens a structured command into its text and its argument list by feeding the parts to one
 * CommandComposer, which extends both at once. The order of the calls in renderCommand is
 * therefore the order on the command line. ffmpeg applies options to the next file named, so what
 * follows the input belongs to the output, and the output path has to come last.
 */
#include "engine/command/CommandRendering.h"

#include "engine/command/CommandComposer.h"

namespace {

// ffmpeg overwrites an existing output file without asking.
constexpr QStringView overwriteSwitch = u"-y";

void addComponent(CommandComposer &line, QStringView componentSwitch, const ConverterComponent &component)
{
    line.addWord(componentSwitch);
    line.addWord(component.name);
    for (const QString &option : component.options)
        line.addWord(option);
}

void addEncoder(CommandComposer &line, QStringView encoderSwitch, const std::optional<ConverterComponent> &encoder)
{
    if (encoder)
        addComponent(line, encoderSwitch, *encoder);
}

void addOptions(CommandComposer &line, const QList<StreamOption> &options)
{
    for (const StreamOption &option : options) {
        line.addWord(option.name);
        // A switch without a value, such as "-an", stops here: addTyped would add no argument but
        // would still lengthen the text by a blank.
        if (!option.value.isEmpty())
            line.addTyped(option.value);
    }
}

void addFilters(CommandComposer &line, QStringView filterSwitch, const QStringList &filters)
{
    if (filters.isEmpty())
        return;
    line.addWord(filterSwitch);
    // Commas make one chain in which each filter works on the result of the one before, so the
    // order of the list matters and the whole chain is a single argument.
    line.addWord(filters.join(u','));
}

void addAudioRate(CommandComposer &line, const std::optional<AudioRate> &rate)
{
    if (!rate)
        return;
    line.addWord(rate->measure == AudioRate::Measure::VorbisQuality ? u"-aq" : u"-ab");
    line.addWord(QString::number(rate->value));
}

} // namespace

ConverterCommand renderCommand(const StructuredCommand &command)
{
    CommandComposer line(command.inputPath, command.inputFormat, command.inputOptions);
    line.addWord(overwriteSwitch);
    for (const QString &option : command.deviceOptions)
        line.addWord(option);
    addComponent(line, u"-f", command.muxer);
    for (const QString &option : command.keptStreams)
        line.addWord(option);
    addEncoder(line, u"-vcodec", command.video.encoder);
    addOptions(line, command.video.options);
    // Not set when the bitrate was a quality level: "CRF 23" has then gone out with the video
    // options above.
    if (command.video.bitsPerSecond) {
        line.addWord(u"-b");
        line.addWord(QString::number(*command.video.bitsPerSecond));
    }
    addEncoder(line, u"-acodec", command.audio.encoder);
    addAudioRate(line, command.audio.rate);
    addOptions(line, command.audio.options);
    addFilters(line, u"-vf", command.videoFilters);
    addFilters(line, u"-af", command.audioFilters);
    for (const QString &option : command.outputOptions)
        line.addWord(option);
    line.addPath(command.outputPath);
    return line.finish(command.outputPath);
}

ConverterCommand renderCommand(const StructuredCommand &composed, const StructuredCommand &fitted)
{
    // Both commands are rendered whole and half of each is kept. The path returned is the composed
    // command's while the arguments end with the fitted one's, so the two must name the same
    // output.
    return {renderCommand(composed).text, renderCommand(fitted).arguments, composed.outputPath};
}
