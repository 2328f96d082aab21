#include "engine/converter/ConverterCapabilities.h"

#include "platform/ChildRunner.h"
#include "platform/ConverterProgram.h"

#include <QList>

#include <future>

namespace {

// The tables are short; anything beyond this is not ffmpeg's listing.
constexpr qsizetype tableCapacity = 256 * 1024;

// The entries follow a line of dashes under the legend.
QList<QByteArrayView> tableEntries(QByteArrayView table)
{
    QList<QByteArrayView> entries;
    bool inEntries = false;
    while (!table.isEmpty()) {
        const qsizetype lineEnd = table.indexOf('\n');
        const QByteArrayView line = (lineEnd < 0 ? table : table.first(lineEnd)).trimmed();
        table = lineEnd < 0 ? QByteArrayView() : table.sliced(lineEnd + 1);
        if (!inEntries)
            inEntries = !line.isEmpty() && line.count('-') == line.size();
        else if (!line.isEmpty())
            entries.append(line);
    }
    return entries;
}

// An entry's first two words: its flags and its name(s).
std::pair<QByteArrayView, QByteArrayView> flagsAndNames(QByteArrayView entry)
{
    const qsizetype flagsEnd = entry.indexOf(' ');
    if (flagsEnd < 0)
        return {};
    const QByteArrayView rest = entry.sliced(flagsEnd).trimmed();
    const qsizetype namesEnd = rest.indexOf(' ');
    return {entry.first(flagsEnd), namesEnd < 0 ? rest : rest.first(namesEnd)};
}

// The codec an encoder writes: named at the end of its description when it is not the
// encoder's own name ("libopencore_amrnb  OpenCORE AMR-NB ... (codec amr_nb)").
QByteArrayView codecOf(QByteArrayView entry, QByteArrayView encoder)
{
    constexpr QByteArrayView marker = "(codec ";
    const qsizetype at = entry.lastIndexOf(marker);
    if (at < 0 || !entry.endsWith(')'))
        return encoder;
    return entry.sliced(at + marker.size()).chopped(1).trimmed();
}

void readEncoders(QByteArrayView table, ConverterCapabilities &capabilities)
{
    for (QByteArrayView entry : tableEntries(table)) {
        const auto [flags, name] = flagsAndNames(entry);
        // Six flag columns: kind, frame and slice threading, experimental, ...
        if (flags.size() != 6 || name.isEmpty())
            continue;
        const QString encoder = QString::fromUtf8(name);
        capabilities.encoders.insert(encoder);
        capabilities.encodedCodecs.insert(QString::fromUtf8(codecOf(entry, name)));
        if (flags[3] == 'X')
            capabilities.experimentalEncoders.insert(encoder);
    }
}

void readMuxers(QByteArrayView table, ConverterCapabilities &capabilities)
{
    for (QByteArrayView entry : tableEntries(table)) {
        const auto [flags, names] = flagsAndNames(entry);
        // The flags say demuxing (D) and muxing (E); a muxer may go by several names.
        if (!flags.contains('E') || names.isEmpty())
            continue;
        for (const QByteArray &name : names.toByteArray().split(','))
            capabilities.muxers.insert(QString::fromUtf8(name));
    }
}

// The option lines of a muxer's help: "  -loop   <int>   E.......... Number of times ...".
void readMuxerOptions(QByteArrayView help, QSet<QString> &options)
{
    for (const QByteArray &text : help.toByteArray().split('\n')) {
        const QByteArrayView line = QByteArrayView(text).trimmed();
        if (!line.startsWith('-'))
            continue;
        const qsizetype nameEnd = line.indexOf(' ');
        const QByteArrayView name = line.first(nameEnd < 0 ? line.size() : nameEnd).sliced(1);
        if (!name.isEmpty())
            options.insert(QString::fromUtf8(name));
    }
}

} // namespace

ConverterCapabilities askConverterCapabilities()
{
    const ConverterProgram program = findConverterProgram();
    if (program.path.isEmpty())
        return {};
    const auto ask = [&](const char *option, const char *value = nullptr) {
        QStringList arguments {QStringLiteral("-hide_banner"), QString::fromLatin1(option)};
        if (value)
            arguments << QString::fromLatin1(value);
        // Run later on this thread when no thread can be had.
        return std::async(std::launch::async | std::launch::deferred,
                          [=] { return runCapturedChild(program.path, arguments, tableCapacity); });
    };
    // Three children at once: the program starts slowly.
    std::future<QByteArray> encoders = ask("-encoders");
    std::future<QByteArray> muxers = ask("-muxers");
    std::future<QByteArray> gifMuxer = ask("-h", "muxer=gif");
    return parseCapabilities(encoders.get(), muxers.get(), gifMuxer.get());
}

ConverterCapabilities parseCapabilities(QByteArrayView encoderTable, QByteArrayView muxerTable,
                                        QByteArrayView gifMuxerHelp)
{
    ConverterCapabilities capabilities;
    readEncoders(encoderTable, capabilities);
    readMuxers(muxerTable, capabilities);
    readMuxerOptions(gifMuxerHelp, capabilities.gifMuxerOptions);
    capabilities.known = !capabilities.encoders.isEmpty() && !capabilities.muxers.isEmpty();
    if (!capabilities.known)
        return {};
    return capabilities;
}

bool offersPluginPackEncoders(const ConverterCapabilities &capabilities)
{
    return capabilities.known && capabilities.hasEncoder(u"libxvid") && capabilities.hasEncoder(u"ac3")
        && (capabilities.hasEncoder(u"aac") || capabilities.hasEncoder(u"libfaac"))
        && capabilities.hasEncoder(u"libx264");
}
