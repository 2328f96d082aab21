/*
 * Finds out which hardware encoders work by running the converter once per encoder, and reads the
 * answer from the text it prints. hardwareVerdicts is the main path: it takes the kept verdicts
 * when they fit the present setting, and otherwise runs the trials side by side and stores what
 * they found. keptHardwareVerdicts follows the same path but stops at the cache. The encoder list
 * is sorted and free of duplicates, because the cache compares it with its own sorted keys.
 * isOfferedVideoEntry starts nothing and relies on the verdicts already set in the capabilities.
 */
#include "engine/converter/HardwareTrials.h"

#include "catalogue/CodecLookup.h"
#include "catalogue/FormatProfiles.h"
#include "engine/converter/HardwareTrialCache.h"
#include "platform/ChildRunner.h"
#include "platform/ConverterProgram.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QRegularExpression>

#include <future>

namespace {

// A trial prints a few lines; anything longer is not worth reading.
constexpr qsizetype trialCapacity = 16 * 1024;
constexpr qsizetype reasonCapacity = 200;

constexpr QByteArrayView progressEnd = "progress=end";

// Splits the output into trimmed lines without the blank ones. The views point into output, so its
// bytes must outlive the list.
QList<QByteArrayView> lines(QByteArrayView output)
{
    QList<QByteArrayView> found;
    while (!output.isEmpty()) {
        const qsizetype end = output.indexOf('\n');
        // A last line without a line break is taken whole, and the loop then ends because output
        // becomes empty.
        const QByteArrayView line = (end < 0 ? output : output.first(end)).trimmed();
        output = end < 0 ? QByteArrayView() : output.sliced(end + 1);
        if (!line.isEmpty())
            found.append(line);
    }
    return found;
}

// The progress report's lines are "key=value"; ffmpeg's messages have blanks before any "=".
bool isProgressLine(QByteArrayView line)
{
    // A line that begins with "=" has no key and counts as a message.
    const qsizetype equals = line.indexOf('=');
    return equals > 0 && !line.first(equals).contains(' ');
}

QStringList trialArguments(const VideoCodecEntry &entry, const QString &device)
{
    const HardwareInterfaceRow &interface = hardwareInterfaceRow(entry.hardware);
    QStringList arguments {QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"), QStringLiteral("-loglevel"),
                           QStringLiteral("error")};
    // The device is named ahead of the input and the encoder. An empty device leaves the option
    // out, for interfaces that open none.
    if (!device.isEmpty())
        arguments << interface.deviceOption.toString() << device;
    arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
              << QStringLiteral("color=c=gray:s=256x256") << QStringLiteral("-frames:v") << QStringLiteral("1")
              << QStringLiteral("-c:v");
    // The catalogue's argument may hold further options after the encoder's name, and each word
    // has to reach the program as an argument of its own.
    arguments += entry.argument.toString().split(u' ', Qt::SkipEmptyParts);
    arguments << QStringLiteral("-progress") << QStringLiteral("pipe:1") << QStringLiteral("-f")
              << QStringLiteral("null") << QStringLiteral("-");
    return arguments;
}

HardwareVerdict tryOnce(const QString &program, const VideoCodecEntry &entry, const QString &device,
                        std::stop_token stop)
{
    // The child ends at its deadline or on a stop request. Its output then lacks the closing
    // progress line, so the trial counts as failed.
    const QByteArray output = runCapturedChild(program, trialArguments(entry, device), trialCapacity, stop,
                                               QDeadlineTimer(std::chrono::seconds(hardwareTrialSeconds)));
    if (trialPassed(output))
        return {true, device, {}};
    return {false, {}, trialFailureReason(output)};
}

// VAAPI on each node until one works; the first node's reason when none does.
HardwareVerdict tryEncoder(const QString &program, const QString &encoder, const QStringList &nodes,
                           std::stop_token stop)
{
    // The entry is used without a check, so encoder must be a name the catalogue holds, as those
    // from hardwareEncodersToTry are.
    const VideoCodecEntry *entry = firstEntryOfEncoder(encoder);
    if (hardwareInterfaceRow(entry->hardware).deviceOption.isEmpty())
        return tryOnce(program, *entry, {}, stop);
    if (nodes.isEmpty())
        return {false, {}, QStringLiteral("No render device (%1/%2) on this machine").arg(renderNodeFolder, renderNodePattern)};
    HardwareVerdict first;
    // The nodes are tried one after another, each with its own deadline: two nodes that both hang
    // take about 2 × 5 = 10 seconds.
    for (const QString &node : nodes) {
        HardwareVerdict verdict = tryOnce(program, *entry, node, stop);
        if (verdict.works)
            return verdict;
        // trialFailureReason does not return an empty text, so this is true for the first node
        // alone and later failures don't replace its reason.
        if (first.reason.isEmpty())
            first = verdict;
    }
    return first;
}

} // namespace

QStringList hardwareEncodersToTry(const ConverterCapabilities &converter)
{
    QStringList encoders;
    for (const FormatProfile &profile : formatProfiles) {
        for (const VideoCodecEntry &entry : profile.videoEntries) {
            const QString encoder = encoderNameOf(entry.argument).toString();
            // Several formats can list the same encoder, which needs just one trial.
            if (entry.hardware != HardwareInterface::None && converter.hasEncoder(encoder) && !encoders.contains(encoder))
                encoders.append(encoder);
        }
    }
    // readHardwareCache compares this list with sorted JSON keys; unsorted, the kept verdicts
    // would be refused and the trials run again.
    encoders.sort();
    return encoders;
}

QStringList renderNodes()
{
    QStringList nodes;
    const QDir folder(renderNodeFolder.toString());
    // Render nodes are device files, which QDir lists only with the System filter; Files alone
    // would leave them out.
    for (const QString &name : folder.entryList({renderNodePattern.toString()}, QDir::System | QDir::Files, QDir::Name))
        nodes.append(folder.filePath(name));
    return nodes;
}

// Passing takes both a closing progress line and no message at all. "frame=1" followed by
// "progress=end" passes, while the same two lines after an error message fail, since the trial
// runs at the log level where only errors are printed.
bool trialPassed(QByteArrayView output)
{
    bool ended = false;
    for (QByteArrayView line : lines(output)) {
        if (!isProgressLine(line))
            return false;
        ended = ended || line == progressEnd;
    }
    return ended;
}

QString trialFailureReason(QByteArrayView output)
{
    // Matches a leading "[name @ 0x55d0c8] ", whose address changes from run to run and would tell
    // the user nothing.
    static const QRegularExpression speaker(QStringLiteral("^\\[[^\\]]* @ 0x[0-9a-fA-F]+\\] *"));
    for (QByteArrayView line : lines(output)) {
        if (isProgressLine(line))
            continue;
        QString reason = QString::fromUtf8(line).remove(speaker).trimmed();
        // The cut keeps the reason within the length the cache accepts when it reads a verdict
        // back. A line that held nothing but the component's name is passed over for the next one.
        if (!reason.isEmpty())
            return reason.left(reasonCapacity);
    }
    // Reached when no message was printed, as when the child was ended at its deadline.
    return QStringLiteral("No frame was encoded within %1 seconds").arg(hardwareTrialSeconds);
}

HardwareVerdicts tryHardwareEncoders(const QString &program, const QStringList &encoders, const QStringList &nodes,
                                     std::stop_token stop)
{
    // All trials are started before the first is waited for, so the total time is near that of the
    // slowest one and not the sum. The lambdas hold program, nodes and stop by reference, which
    // works because each future is waited for before this function returns.
    std::vector<std::future<HardwareVerdict>> trials;
    for (const QString &encoder : encoders) {
        // Run later on this thread when no thread can be had.
        trials.push_back(std::async(std::launch::async | std::launch::deferred,
                                    [&, encoder] { return tryEncoder(program, encoder, nodes, stop); }));
    }
    HardwareVerdicts verdicts;
    for (qsizetype i = 0; i < encoders.size(); ++i)
        verdicts.insert(encoders[i], trials[std::size_t(i)].get());
    return verdicts;
}

std::optional<HardwareVerdicts> keptHardwareVerdicts(const ConverterCapabilities &converter)
{
    const ConverterProgram program = findConverterProgram();
    if (program.path.isEmpty())
        return std::nullopt;
    return readHardwareCache(hardwareCachePath(), trialSetting(program.path, renderNodes()),
                             hardwareEncodersToTry(converter));
}

HardwareVerdicts hardwareVerdicts(const ConverterCapabilities &converter, std::stop_token stop)
{
    const ConverterProgram program = findConverterProgram();
    if (program.path.isEmpty() || !converter.known)
        return {};
    // Taken once and used for reading, trying and writing, so that the verdicts are stored with
    // the very nodes they were tried on, even if a device comes or goes meanwhile.
    const HardwareTrialSetting setting = trialSetting(program.path, renderNodes());
    const QStringList encoders = hardwareEncodersToTry(converter);
    if (std::optional<HardwareVerdicts> kept = readHardwareCache(hardwareCachePath(), setting, encoders))
        return *kept;
    const HardwareVerdicts verdicts = tryHardwareEncoders(program.path, encoders, setting.renderNodes, stop);
    // A stop makes running trials fail whatever the hardware can do, and keeping those failures
    // would hide working encoders later. A failed write is not reported: the verdicts still hold
    // for this call.
    if (!stop.stop_requested())
        writeHardwareCache(hardwareCachePath(), setting, verdicts);
    return verdicts;
}

bool isOfferedVideoEntry(int formatIndex, int position, const ConverterCapabilities &converter)
{
    // A converter that could not be asked is taken to have everything, as it is elsewhere.
    if (hardwareInterfaceAt(formatIndex, position) == HardwareInterface::None || !converter.known)
        return true;
    const QStringView argument = codecArgument(StreamKind::Video, formatIndex, false, position).value_or(QStringView());
    // An encoder without a verdict gets a default one, whose works is false. So a hardware entry
    // is not offered before verdicts are set.
    return converter.hardware && converter.hardware->value(encoderNameOf(argument).toString()).works;
}
