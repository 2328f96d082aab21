#include "engine/CommandLineBuilder.h"

#include "catalogue/ChannelChoices.h"
#include "catalogue/CodecLookup.h"
#include "catalogue/OutputFormats.h"
#include "text/DecimalText.h"

#include <QFile>

#include <optional>

#include <sys/stat.h>

namespace {

constexpr QStringView programName = u"ffmpeg.exe";

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Composes the command text and the argument list in step, so that the two can never
// disagree: the paths go into the text between double quotes and into the list as one
// argument each; everything else is split at blanks as a command-line parser would.
class CommandComposer
{
public:
    CommandComposer() : text(programName.toString()) { }

    void appendOptions(QStringView options)
    {
        text += options;
        for (QChar c : options) {
            if (isBlank(c))
                endWord();
            else
                word += c;
        }
    }

    void appendQuotedPath(QStringView path)
    {
        endWord();
        text += u'"';
        text += path;
        text += u'"';
        arguments.append(path.toString());
    }

    bool textEndsWith(QStringView ending) const { return text.endsWith(ending); }

    ConverterCommand finish(const QString &outputPath)
    {
        endWord();
        return {text, arguments, outputPath};
    }

private:
    void endWord()
    {
        if (!word.isEmpty())
            arguments.append(std::exchange(word, QString()));
    }

    QString text;
    QString word;
    QStringList arguments;
};

OutputFormat formatAt(int formatIndex)
{
    return isValidFormatIndex(formatIndex) ? outputFormats[std::size_t(formatIndex)] : OutputFormat {};
}

// Something of that name, whatever it is: a file, a folder, even a dangling link.
bool entryExists(const QString &path)
{
    struct stat entry;
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0;
}

void appendCodec(CommandComposer &line, QStringView codecSwitch, std::optional<QStringView> argument)
{
    // The only empty argument of the catalogue is the GIF profile's video codec, which
    // leaves the codec to ffmpeg.
    if (!argument || argument->isEmpty())
        return;
    line.appendOptions(codecSwitch);
    line.appendOptions(*argument);
}

void appendOptionText(CommandComposer &line, QStringView optionSwitch, const QString &value)
{
    if (value.isEmpty())
        return;
    line.appendOptions(optionSwitch);
    line.appendOptions(value);
}

// The bitrate fields hold kbit/s; ffmpeg wants bit/s. The video product wraps around as
// 32-bit arithmetic does.
qint32 videoBitsPerSecond(const QString &kilobits)
{
    return qint32(quint32(readDecimalInteger(kilobits)) * 1000u);
}

void appendVideoOptions(CommandComposer &line, const Configuration &c, bool showAll)
{
    if (c.videoCodecIndex == 0)
        return; // "Default" leaves every video choice to ffmpeg
    appendCodec(line, u" -vcodec ", codecArgument(StreamKind::Video, c.formatIndex, showAll, c.videoCodecIndex));
    if (!c.frameWidth.isEmpty() && !c.frameHeight.isEmpty()) {
        line.appendOptions(u" -s ");
        line.appendOptions(c.frameWidth);
        line.appendOptions(u"x");
        line.appendOptions(c.frameHeight);
    }
    appendOptionText(line, u" -r ", c.frameRate);
    if (!c.videoBitrate.isEmpty())
        appendOptionText(line, u" -b ", QString::number(videoBitsPerSecond(c.videoBitrate)));
}

void appendAudioOptions(CommandComposer &line, const Configuration &c, bool showAll)
{
    if (c.audioCodecIndex == 0)
        return; // "Default" leaves every audio choice to ffmpeg
    appendCodec(line, u" -acodec ", codecArgument(StreamKind::Audio, c.formatIndex, showAll, c.audioCodecIndex));
    if (!c.audioBitrate.isEmpty()) {
        const double kilobits = readDecimalNumber(c.audioBitrate);
        // The Vorbis encoder takes a quality, not a bitrate; a quarter of the kbit/s
        // value comes close to it.
        if (line.textEndsWith(u"vorbis"))
            appendOptionText(line, u" -aq ", QString::number(truncateToInteger(kilobits * 0.25)));
        else
            appendOptionText(line, u" -ab ", QString::number(truncateToInteger(kilobits * 1000)));
    }
    if (c.channelsIndex >= 0) {
        const int channels = channelValue(c.channelsIndex);
        if (channels == 0)
            line.appendOptions(u" -an");
        else if (channels > 0)
            appendOptionText(line, u" -ac ", QString::number(channels));
    }
    appendOptionText(line, u" -ar ", c.sampleRate);
}

} // namespace

bool fitsCommandLine(const ConverterCommand &command)
{
    return command.text.size() < commandLineCapacity;
}

ConverterCommand buildCommandLine(const Configuration &configuration, const QString &inputPath)
{
    const bool showAll = isShowAllOn(configuration);
    const QString outputPath = makeOutputPath(configuration, inputPath);

    CommandComposer line;
    line.appendOptions(u" -i ");
    line.appendQuotedPath(inputPath);
    line.appendOptions(u" -y -f ");
    line.appendOptions(formatAt(configuration.formatIndex).formatArgument);
    appendVideoOptions(line, configuration, showAll);
    appendAudioOptions(line, configuration, showAll);
    line.appendOptions(u" ");
    line.appendQuotedPath(outputPath);
    return line.finish(outputPath);
}

ConverterCommand buildProbeCommand(const QString &inputPath)
{
    CommandComposer line;
    line.appendOptions(u" -i ");
    line.appendQuotedPath(inputPath);
    return line.finish(QString());
}

QString makeOutputPath(const Configuration &configuration, const QString &inputPath)
{
    const QStringView extension = formatAt(configuration.formatIndex).extension;

    QString name = inputPath;
    const qsizetype lastSeparator = name.lastIndexOf(u'/');
    const qsizetype lastFullStop = name.lastIndexOf(u'.');
    // Only a full stop inside the file name counts; one in a folder name does not.
    if (lastFullStop > lastSeparator)
        name.truncate(lastFullStop + 1);
    else
        name += u'.';
    name += extension;

    QString path = configuration.outputFolder;
    if (!path.isEmpty() && !path.endsWith(u'/'))
        path += u'/';
    path += QStringView(name).sliced(lastSeparator + 1);

    if (entryExists(path)) {
        path += u'.';
        path += extension;
    }
    return path;
}
