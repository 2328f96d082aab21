/*
 * Turns a Configuration into the fixed byte layout of tmc.cfg and back. visitFields alone knows
 * the order of the fields; FieldWriter and FieldReader walk the same sequence, each moving its own
 * position on by the full field size. Loading passes through decodeConfiguration, which starts
 * from the defaults, overlays what the bytes hold and then repairs the result. Saving encodes the
 * whole image in memory before the file is touched.
 */
#include "settings/ConfigurationFile.h"

#include "platform/ReplaceableFile.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

// The file layout, written once: every field in file order with its size.
template <typename Record, typename Visitor>
void visitFields(Record &c, Visitor &&visit)
{
    // The order and sizes are the file format: moving, adding or resizing a field shifts those
    // after it and makes existing files read wrongly. They must add up to configurationFileSize:
    // 2048 for the folder, 6 × 40 for the option texts and 9 × 4 for the integers make 2324.
    visit.text(c.outputFolder, outputFolderCapacity);
    visit.integer(c.showAll);
    visit.integer(c.formatIndex);
    visit.integer(c.videoCodecIndex);
    visit.integer(c.audioCodecIndex);
    visit.text(c.frameWidth, optionFieldCapacity);
    visit.text(c.frameHeight, optionFieldCapacity);
    visit.text(c.frameRate, optionFieldCapacity);
    visit.text(c.videoBitrate, optionFieldCapacity);
    visit.integer(c.channelsIndex);
    visit.text(c.sampleRate, optionFieldCapacity);
    visit.text(c.audioBitrate, optionFieldCapacity);
    visit.integer(c.processLimit);
    visit.integer(c.alwaysOnTop);
    visit.integer(c.noExitPage);
    visit.integer(c.contextMenuDisabled);
}

constexpr qsizetype unitSize = 2;
constexpr qsizetype integerSize = 4;

// Writes without checking for room, so it needs a zero-filled buffer of at least
// configurationFileSize bytes.
struct FieldWriter
{
    char *out;

    void text(const QString &value, qsizetype capacity)
    {
        // One unit stays free for the terminator: an option text of 25 units is stored as its
        // first 19.
        const qsizetype units = std::min(value.size(), capacity - 1);
        for (qsizetype i = 0; i < units; ++i)
            qToLittleEndian<quint16>(value.at(i).unicode(), out + i * unitSize);
        // The rest of the buffer, terminator included, is already zero.
        out += capacity * unitSize;
    }

    void integer(qint32 value)
    {
        qToLittleEndian<qint32>(value, out);
        out += integerSize;
    }
};

struct FieldReader
{
    QByteArrayView in;
    qsizetype offset = 0;

    void text(QString &value, qsizetype capacity)
    {
        // A text buffer that is only partly there is skipped whole, so a truncated file does not
        // yield half a path.
        if (holds(capacity * unitSize)) {
            const char *buffer = in.data() + offset;
            QString read;
            for (qsizetype i = 0; i < capacity - 1; ++i) {
                const char16_t unit = qFromLittleEndian<quint16>(buffer + i * unitSize);
                if (unit == 0)
                    break;
                read.append(QChar(unit));
            }
            value = read;
        }
        // Moves on even when nothing was read, so once a field runs past the end, the later ones
        // do too and keep their values.
        offset += capacity * unitSize;
    }

    void integer(qint32 &value)
    {
        if (holds(integerSize))
            value = qFromLittleEndian<qint32>(in.data() + offset);
        offset += integerSize;
    }

    // With 2060 bytes, videoCodecIndex at 2056 is still read (2056 + 4 = 2060), while
    // audioCodecIndex at 2060 keeps its default.
    bool holds(qsizetype size) const { return offset + size <= in.size(); }
};

} // namespace

QByteArray encodeConfiguration(const Configuration &configuration)
{
    QByteArray bytes(configurationFileSize, '\0');
    visitFields(configuration, FieldWriter {bytes.data()});
    return bytes;
}

Configuration decodeConfiguration(QByteArrayView bytes)
{
    // Starts with the defaults, which remain for fields not read; jobOptions is not part of the
    // layout and stays at its default as well.
    Configuration configuration;
    visitFields(configuration, FieldReader {bytes});
    bringWithinBounds(configuration);
    return configuration;
}

QString configurationPath()
{
    return userConfigFolder() + QStringLiteral("/TavrinMC/tmc.cfg");
}

QString prepareConfigurationPath()
{
    const QString path = configurationPath();
    // Succeeds without change when the folder is already there, so this may be called repeatedly.
    QDir().mkpath(QFileInfo(path).path());
    return path;
}

Configuration loadConfiguration(const QString &configPath)
{
    // A FIFO or a device would block the start, a folder holds no settings: anything but
    // a regular file counts as a damaged one.
    if (!QFileInfo(configPath).isFile())
        return Configuration {};
    QFile file(configPath);
    if (!file.open(QIODevice::ReadOnly))
        return Configuration {};
    // Bytes beyond the layout are not read; a shorter file gives a shorter array, which the
    // decoder accepts.
    return decodeConfiguration(file.read(configurationFileSize));
}

bool saveConfiguration(const Configuration &configuration, const QString &configPath)
{
    // The result of replaceFileContents tests as true on failure, hence the negation.
    return !replaceFileContents(configPath, encodeConfiguration(configuration));
}
