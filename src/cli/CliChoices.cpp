/*
 * Applies a request's options to a copy of the stored configuration. chooseConfiguration makes the
 * copy and runs chooseInto, whose steps edit it in place in a fixed order: list mode, format and
 * codecs first, then the values, some of which are judged against them. A step that meets a bad
 * value leaves through refuse, and chooseConfiguration turns the exception into the usageError
 * text. After a refusal the returned copy still holds what the earlier steps changed, so
 * usageError has to be looked at first.
 */
#include "cli/CliChoices.h"

#include "catalogue/CodecLookup.h"
#include "catalogue/OptionSets.h"
#include "catalogue/OutputFormats.h"
#include "cli/CatalogueNames.h"
#include "engine/converter/ConverterAdaptation.h"
#include "engine/command/CropFilter.h"
#include "settings/PanelPicks.h"
#include "text/NamePattern.h"
#include "text/SizeText.h"
#include "text/TimeSpan.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <array>

namespace {

// Ties an option to the stream it picks a codec for, so that pickCodecs and settleCodecs run the
// same code for both streams, video first.
struct CodecOption
{
    CliOption option;
    StreamKind kind;
};

constexpr std::array<CodecOption, 2> codecOptions {{
    {CliOption::VideoCodec, StreamKind::Video},
    {CliOption::AudioCodec, StreamKind::Audio},
}};

// Thrown only inside this file, to leave the steps at the first bad value.
struct UsageError
{
    QString text;
};

[[noreturn]] void refuse(const QString &text)
{
    throw UsageError {text};
}

// What an option box would hold: no blank or control character (a quality level's one
// blank aside) and no more than the box takes.
QString boxText(CliOption option, const QString &value)
{
    // The capacity is one more than the longest text accepted: a value of exactly
    // optionFieldCapacity characters is already refused.
    const bool takesQualityLevel = option == CliOption::VideoBitrate || option == CliOption::Quality;
    if (!(takesQualityLevel ? isTypeableVideoBitrateText(value) : isTypeableOptionText(value))
        || value.size() >= optionFieldCapacity)
        refuse(QStringLiteral("invalid value '%1' for %2").arg(value, optionName(option)));
    return value;
}

// Only a single match is taken. No match and several matches have their own messages, and both
// leave here, so first() is reached with exactly one element.
int formatFrom(const QString &name)
{
    const QList<int> formats = formatsNamed(name);
    if (formats.isEmpty())
        refuse(QStringLiteral("unknown format '%1' for %2 (see --list-formats)").arg(name, optionName(CliOption::Format)));
    if (formats.size() > 1)
        refuse(QStringLiteral("ambiguous %1: %2").arg(optionName(CliOption::Format), ambiguityText(name, formats)));
    return formats.first();
}

// Looks each label up in the list that the configuration's format and show-all mode select at this
// moment, so both must be in place before the call. Without its option a stream keeps the codec it
// has, and settleCodecs judges that one.
void pickCodecs(const CliRequest &request, Configuration &c)
{
    for (const auto &[option, kind] : codecOptions) {
        const std::optional<QString> label = request.value(option);
        if (!label)
            continue;
        const std::optional<int> position =
            findCodecByLabel(kind, c.formatIndex, isShowAllOn(c), *label, Qt::CaseInsensitive);
        if (!position) {
            refuse(QStringLiteral("unknown codec '%1' for %2 in %3 (see --list-codecs)")
                       .arg(*label, optionName(option), formatListText(c.formatIndex)));
        }
        pickCodec(c, kind, *position);
    }
}

// Tests the current codec of each stream against the converter. One named by an option has to
// work, or the request ends here. One that was not named goes to settleCodec, and the request ends
// only when that reports that none works.
void settleCodecs(const CliRequest &request, Configuration &c, const ConverterCapabilities &converter)
{
    for (const auto &[option, kind] : codecOptions) {
        // Reads the configuration anew at each call, so after settleCodec it gives the reason for
        // the position that is current then.
        const auto refusalAt = [&, kind](int position) {
            return codecRefusal(kind, c.formatIndex, isShowAllOn(c), position, converter);
        };
        if (request.has(option)) {
            const QString refusal = refusalAt(codecIndexOf(c, kind));
            if (!refusal.isEmpty())
                refuse(QStringLiteral("%1 '%2' cannot be used: %3").arg(optionName(option), *request.value(option), refusal));
            continue;
        }
        const auto works = [&](int position) { return refusalAt(position).isEmpty(); };
        if (settleCodec(c, kind, works) == CodecSettling::NoneWorks) {
            refuse(QStringLiteral("%1 cannot be converted to: %2")
                       .arg(formatListText(c.formatIndex), refusalAt(codecIndexOf(c, kind))));
        }
    }
}

void takeSize(const QString &value, Configuration &c)
{
    // The whole group is optional, which lets the empty value through. "640x480" passes; "0x480",
    // "640X480" and "640x" do not, as each number must start with 1 to 9 and the separator is a
    // small x.
    static const QRegularExpression size(QStringLiteral("^(?:[1-9][0-9]*x[1-9][0-9]*)?$"));
    if (!size.match(value).hasMatch())
        refuse(QStringLiteral("invalid value '%1' for --size (WxH, or \"\" for the source's)").arg(value));
    setFrameSize(c, boxText(CliOption::Size, value));
}

// Turns a bare number into the text that the video bitrate field holds for a quality level: "23"
// becomes the prefix, a blank and "23". It reads the current video codec, so the codecs must be
// settled before it runs.
QString qualityLevel(const QString &value, const Configuration &c)
{
    static const QRegularExpression number(QStringLiteral("^[0-9]+(?:\\.[0-9]+)?$"));
    if (!number.match(value).hasMatch())
        refuse(QStringLiteral("invalid value '%1' for --quality (a number)").arg(value));
    // With the format's own lists the codec tells whether it takes a level at all; in
    // either mode a codec whose encoder takes levels tells which.
    const bool showAll = isShowAllOn(c);
    const QString codec = codecLabel(StreamKind::Video, c.formatIndex, showAll, c.videoCodecIndex).toString();
    const std::optional<QualityRange> range = qualityRangeAt(c.formatIndex, showAll, c.videoCodecIndex);
    if (!showAll && !range)
        refuse(QStringLiteral("--quality: the video codec '%1' takes no quality level").arg(codec));
    // In show-all mode a codec without a known range reaches this point too; its level then goes
    // on without a check of its bounds.
    if (range && !range->holds(value.toDouble())) {
        refuse(QStringLiteral("invalid value '%1' for --quality: the video codec '%2' takes %3 to %4")
                   .arg(value, codec, QString::number(range->lowest), QString::number(range->highest)));
    }
    return boxText(CliOption::Quality, qualityLevelPrefix.toString() + u' ' + value);
}

void takeValues(const CliRequest &request, Configuration &c)
{
    // Both options write c.videoBitrate, so with both given the later assignment would silently
    // replace the earlier one.
    if (request.has(CliOption::Quality) && request.has(CliOption::VideoBitrate))
        refuse(QStringLiteral("--quality and --video-bitrate cannot be given together"));
    if (const auto value = request.value(CliOption::Size))
        takeSize(*value, c);
    if (const auto value = request.value(CliOption::FrameRate))
        c.frameRate = boxText(CliOption::FrameRate, *value);
    if (const auto value = request.value(CliOption::VideoBitrate))
        c.videoBitrate = boxText(CliOption::VideoBitrate, *value);
    if (const auto value = request.value(CliOption::Quality))
        c.videoBitrate = qualityLevel(*value, c);
    if (const auto value = request.value(CliOption::SampleRate))
        c.sampleRate = boxText(CliOption::SampleRate, *value);
    if (const auto value = request.value(CliOption::AudioBitrate))
        c.audioBitrate = boxText(CliOption::AudioBitrate, *value);
    if (const auto value = request.value(CliOption::Channels)) {
        const std::optional<int> channels = findChannels(*value);
        if (!channels)
            refuse(QStringLiteral("invalid value '%1' for --channels (Default, \"No Audio\", Mono, Stereo or Surround)").arg(*value));
        c.channelsIndex = *channels;
    }
}

// The trim and crop as the window's boxes would keep them, refused as a run would
// refuse them for any file.
void takeTrimAndCrop(const CliRequest &request, Configuration &c)
{
    JobOptions &options = c.jobOptions;
    // Where an option is absent the stored text stays, so the checks below judge the mixture: a
    // new --start is tested together with a stored end, and a bad stored crop is refused even
    // without --crop.
    options.trimStart = request.value(CliOption::TrimStart).value_or(options.trimStart);
    options.trimEnd = request.value(CliOption::TrimEnd).value_or(options.trimEnd);
    options.crop = request.value(CliOption::Crop).value_or(options.crop);
    const QString trimRefusal = readTimeSpan(options.trimStart, options.trimEnd).refusal;
    if (!trimRefusal.isEmpty())
        refuse(QStringLiteral("invalid --start or --end: %1").arg(trimRefusal));
    const QString cropWords = cropRefusal(options.crop, false);
    if (!cropWords.isEmpty())
        refuse(QStringLiteral("invalid value for --crop: %1").arg(cropWords));
}

void takeProcessLimit(const CliRequest &request, Configuration &c)
{
    const std::optional<QString> value = request.value(CliOption::Jobs);
    if (!value)
        return;
    bool isNumber = false;
    const int limit = value->toInt(&isNumber);
    // toInt clears isNumber for text that is no whole number and for one too large for an int, so
    // such input never passes on the 0 that toInt returns. Both limits themselves are allowed.
    if (!isNumber || limit < smallestProcessLimit || limit > largestProcessLimit) {
        refuse(QStringLiteral("invalid value '%1' for --jobs (%2 to %3)")
                   .arg(*value, QString::number(smallestProcessLimit), QString::number(largestProcessLimit)));
    }
    c.processLimit = limit;
}

void takeOutputFolder(const CliRequest &request, Configuration &c)
{
    const std::optional<QString> given = request.value(CliOption::OutputFolder);
    // Only a missing option falls back to the stored folder and then to ".". An --output-folder
    // given as "" stays empty and is refused below.
    const QString folder = given ? *given : c.outputFolder.isEmpty() ? QStringLiteral(".") : c.outputFolder;
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    // The test for an empty name is needed beside isDir(): resolved against the current directory,
    // an empty name would give that directory, which is a folder.
    if (folder.isEmpty() || !QFileInfo(absolute).isDir()) {
        refuse(QStringLiteral("the output folder '%1'%2 is not a folder")
                   .arg(folder, given ? QString() : QStringLiteral(" (stored; give --output-folder)")));
    }
    if (absolute.size() >= outputFolderCapacity)
        refuse(QStringLiteral("the output folder '%1' is too long").arg(folder));
    c.outputFolder = absolute;
}

void takeNamePattern(const CliRequest &request, Configuration &c)
{
    const std::optional<QString> given = request.value(CliOption::Name);
    if (given)
        c.jobOptions.namePattern = *given;
    // Refers to the field just written, so a stored pattern is checked as strictly as a given one.
    // The origin text tells the user which of the two is at fault.
    const QString &pattern = c.jobOptions.namePattern;
    const QString origin = given ? QStringLiteral(" for --name") : QStringLiteral(" (stored; give --name)");
    if (pattern.size() >= namePatternCapacity)
        refuse(QStringLiteral("the name pattern '%1'%2 is too long").arg(pattern, origin));
    if (const QString refusal = namePatternRefusal(pattern); !refusal.isEmpty())
        refuse(QStringLiteral("invalid name pattern '%1'%2: %3").arg(pattern, origin, refusal));
}

// A number of the option, from lowest to highest.
double numberOf(CliOption option, const QString &value, double lowest, double highest)
{
    bool ok = false;
    // The C locale keeps "." as the decimal point whatever the user's locale is, so "-16.5" reads
    // the same everywhere. Blanks around the number are ignored.
    const double number = QLocale::c().toDouble(value.trimmed(), &ok);
    // The range test is written as a negated "inside" so that a NaN, for which both comparisons
    // are false, is refused as well.
    if (!ok || !(number >= lowest && number <= highest))
        refuse(QStringLiteral("invalid value '%1' for %2 (a number from %3 to %4)")
                   .arg(value, optionName(option)).arg(lowest).arg(highest));
    return number;
}

void takeLoudnessAndSize(const CliRequest &request, Configuration &c)
{
    JobOptions &options = c.jobOptions;
    // Looks at the request alone: --true-peak without --loudness is refused even when the stored
    // choices hold a loudness target.
    if (request.has(CliOption::TruePeak) && !request.has(CliOption::Loudness))
        refuse(QStringLiteral("--true-peak is the ceiling of --loudness, which is not given"));
    if (const auto loudness = request.value(CliOption::Loudness)) {
        // Starts from a fresh target, so without --true-peak the ceiling is the default of
        // LoudnessTarget and not the one of a stored target.
        LoudnessTarget target;
        target.integratedLufs = numberOf(CliOption::Loudness, *loudness, quietestLoudnessTarget, loudestLoudnessTarget);
        if (const auto peak = request.value(CliOption::TruePeak))
            target.truePeakDbtp = numberOf(CliOption::TruePeak, *peak, lowestTruePeakCeiling, highestTruePeakCeiling);
        options.loudness = target;
    }
    if (const auto size = request.value(CliOption::TargetSize)) {
        options.targetSizeBytes = readSizeText(*size);
        if (!options.targetSizeBytes)
            refuse(QStringLiteral("invalid value '%1' for --target-size (\"8MB\", \"700MiB\", \"750kB\")").arg(*size));
    }
}

void chooseInto(const CliRequest &request, Configuration &c, const ConverterCapabilities &converter)
{
    if (request.has(CliOption::ShowAll) && request.has(CliOption::NoShowAll))
        refuse(QStringLiteral("--show-all and --no-show-all cannot be given together"));
    // --show-all turns the mode on, --no-show-all turns it off, and with neither the stored mode
    // stays. Stored on with --no-show-all gives false, for example, and pickShowAll is then called
    // because the mode differs.
    const bool showAll = request.has(CliOption::ShowAll) || (isShowAllOn(c) && !request.has(CliOption::NoShowAll));
    if (showAll != isShowAllOn(c))
        pickShowAll(c, showAll);
    // The format comes after the list mode and before the codecs, because codec labels are looked
    // up by both.
    if (const auto format = request.value(CliOption::Format))
        pickFormat(c, formatFrom(*format));
    // The picks must precede settleCodecs, which judges the positions they set. takeValues follows
    // both, since --quality is checked against the video codec that finally stands.
    pickCodecs(request, c);
    settleCodecs(request, c, converter);
    takeValues(request, c);
    takeTrimAndCrop(request, c);
    takeProcessLimit(request, c);
    takeOutputFolder(request, c);
    takeLoudnessAndSize(request, c);
    takeNamePattern(request, c);
}

} // namespace

ChosenConfiguration chooseConfiguration(const CliRequest &request, const Configuration &stored,
                                        const ConverterCapabilities &converter)
{
    ChosenConfiguration chosen {stored, {}};
    try {
        // Only UsageError is caught; an exception of another type passes through to the caller.
        chooseInto(request, chosen.configuration, converter);
    } catch (const UsageError &error) {
        chosen.usageError = error.text;
    }
    return chosen;
}
