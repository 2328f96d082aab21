/*
 * Checks the fixed binary record kept in tmc.cfg: where its fields lie, that saving and loading
 * restore them, which kinds of file may be read or replaced, and what damaged content turns into.
 * Damage is made by encoding a sound Configuration and overwriting fields at their byte offsets
 * with withInteger() or withUnits(). The result is decoded directly, or written to disk and loaded
 * by loadedFrom(). XDG_CONFIG_HOME points into a temporary folder that the tests share, so files
 * left by one test are met by the next.
 */
#include "catalogue/ChannelChoices.h"
#include "catalogue/CodecLookup.h"
#include "catalogue/OutputFormats.h"
#include "settings/ConfigurationFile.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Puts the low byte of each UTF-16 unit first whatever the host's byte order: "15" becomes 31 00
// 35 00. No terminator is added.
QByteArray utf16le(const QString &text)
{
    QByteArray bytes;
    for (QChar unit : text) {
        bytes.append(char(unit.unicode() & 0xff));
        bytes.append(char(unit.unicode() >> 8));
    }
    return bytes;
}

// Gives the four bytes of a stored integer, lowest first: 5 becomes 05 00 00 00.
QByteArray int32le(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A configuration that differs from the defaults in every field and fills texts to
// their capacity.
Configuration unusualConfiguration()
{
    Configuration c;
    // Accents, curly quotes and a backslash must come back unescaped from a path of more than a
    // thousand units. It stays below the capacity because the terminator needs one unit.
    c.outputFolder = QStringLiteral("/home/zoë/Vidéos/“quoted” \\ dir/") + QString(990, u'a');
    c.outputFolder.truncate(outputFolderCapacity - 1);
    c.showAll = 1;
    // The codec indices must exist in the lists of this format with showAll on. Otherwise loading
    // would move them into range, and the tests that expect this configuration back would fail.
    c.formatIndex = 34;
    c.videoCodecIndex = 43;
    c.audioCodecIndex = 37;
    c.frameWidth = QStringLiteral("-16");
    c.frameHeight = QStringLiteral("9");
    // 19 digits plus the terminator fill the field's 20 units exactly.
    c.frameRate = QStringLiteral("1234567890123456789");
    c.videoBitrate = QStringLiteral("12.5");
    c.channelsIndex = 4;
    c.sampleRate = QString();
    c.audioBitrate = QStringLiteral("音声");
    c.processLimit = 64;
    c.alwaysOnTop = 0;
    // Neither 0 nor 1, to show that the number itself is stored and not just on or off.
    c.noExitPage = 7;
    c.contextMenuDisabled = 1;
    return c;
}

// Works on its own copy, so one sound record can serve many rows. The four bytes from offset on
// must lie within the array, as nothing here checks it.
QByteArray withInteger(QByteArray bytes, int offset, qint32 value)
{
    qToLittleEndian(value, bytes.data() + offset);
    return bytes;
}

// Overwrites without changing the record's length, provided the units fit into it. No terminator
// is added: callers append QChar(0), or leave it out on purpose to get an unterminated field.
QByteArray withUnits(QByteArray bytes, int offset, const QString &units)
{
    const QByteArray encoded = utf16le(units);
    bytes.replace(offset, encoded.size(), encoded);
    return bytes;
}

// States the rules that a loaded configuration keeps whatever the file held. A failed QVERIFY
// leaves only this function and not its caller, so callers should have nothing after it that
// relies on its checks.
void verifyWithinBounds(const Configuration &c)
{
    // Comes first because the codec list sizes below are looked up with this index.
    QVERIFY(isValidFormatIndex(c.formatIndex));
    const bool showAll = isShowAllOn(c);
    QVERIFY(c.videoCodecIndex >= 0);
    QVERIFY(c.videoCodecIndex < codecListSize(StreamKind::Video, c.formatIndex, showAll));
    QVERIFY(c.audioCodecIndex >= 0);
    QVERIFY(c.audioCodecIndex < codecListSize(StreamKind::Audio, c.formatIndex, showAll));
    QVERIFY(c.channelsIndex >= 0 && c.channelsIndex < int(channelChoices.size()));
    QVERIFY(c.outputFolder.size() < outputFolderCapacity);
    for (const QString *text : {&c.frameWidth, &c.frameHeight, &c.frameRate, &c.videoBitrate,
                                &c.sampleRate, &c.audioBitrate})
        QVERIFY(text->size() < optionFieldCapacity);
    // Width and height also have to fit into one text with a character between them: 9 + 1 + 9 =
    // 19 passes, 9 + 1 + 10 = 20 does not.
    if (!c.frameWidth.isEmpty() && !c.frameHeight.isEmpty())
        QVERIFY(c.frameWidth.size() + 1 + c.frameHeight.size() < optionFieldCapacity);
    QVERIFY(c.processLimit >= 1 && c.processLimit <= 64);
    // The video bitrate is missing from this list because it has a check of its own below, which
    // must also let a quality level such as "CRF 23" pass.
    for (const QString *text : {&c.frameWidth, &c.frameHeight, &c.frameRate, &c.sampleRate, &c.audioBitrate})
        QVERIFY2(isTypeableOptionText(*text), qPrintable(*text));
    QVERIFY2(isTypeableVideoBitrateText(c.videoBitrate), qPrintable(c.videoBitrate));
}

// Writes the bytes as tmc.cfg and loads them.
Configuration loadedFrom(const QByteArray &bytes)
{
    const QString path = prepareConfigurationPath();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    // Closing writes out what QFile still buffers; before that, loading could find a shorter file.
    file.close();
    return loadConfiguration(path);
}

} // namespace

// Lets a whole Configuration be stored in a test data column.
Q_DECLARE_METATYPE(Configuration)

class ConfigurationFileTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir home;

private slots:
    // Qt Test calls this before each test function and each data row, so the variable is in place
    // whenever a path is prepared.
    void init()
    {
        QVERIFY(home.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config"));
    }

    // The offsets are written out as numbers so that a field that moves is noticed. Texts take two
    // bytes per unit and are padded with zeros: "176" is 6 bytes plus 34 zeros, 40 in all, which
    // is why the width at 2064 is followed by the height at 2104.
    void defaultsLieAtTheirOffsets_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("outputFolder empty") << 0 << QByteArray(2048, '\0');
        QTest::newRow("showAll") << 2048 << int32le(0);
        QTest::newRow("formatIndex 3GP") << 2052 << int32le(1);
        QTest::newRow("videoCodecIndex") << 2056 << int32le(1);
        QTest::newRow("audioCodecIndex") << 2060 << int32le(1);
        QTest::newRow("frameWidth") << 2064 << utf16le("176") + QByteArray(34, '\0');
        QTest::newRow("frameHeight") << 2104 << utf16le("144") + QByteArray(34, '\0');
        QTest::newRow("frameRate") << 2144 << utf16le("15") + QByteArray(36, '\0');
        QTest::newRow("videoBitrate") << 2184 << utf16le("144") + QByteArray(34, '\0');
        QTest::newRow("channelsIndex Mono") << 2224 << int32le(2);
        QTest::newRow("sampleRate") << 2228 << utf16le("8000") + QByteArray(32, '\0');
        QTest::newRow("audioBitrate") << 2268 << utf16le("12.2") + QByteArray(32, '\0');
        QTest::newRow("processLimit") << 2308 << int32le(5);
        QTest::newRow("alwaysOnTop") << 2312 << int32le(1);
        QTest::newRow("noExitPage") << 2316 << int32le(0);
        QTest::newRow("contextMenuDisabled") << 2320 << int32le(0);
    }

    void defaultsLieAtTheirOffsets()
    {
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        // Starting from values unlike the defaults shows up any field that
        // setDefaultConfiguration() forgets to reset.
        Configuration c = unusualConfiguration();
        setDefaultConfiguration(c);
        const QByteArray encoded = encodeConfiguration(c);
        QCOMPARE(encoded.size(), configurationFileSize);
        QCOMPARE(encoded.mid(offset, bytes.size()).toHex(' '), bytes.toHex(' '));
    }

    void firstLoadCreatesTheFolderAndGivesDefaults()
    {
        const QString folder = home.path() + "/config/TavrinMC";
        // Holds only while no earlier test has prepared the path. Qt Test runs the slots in the
        // order of their declaration, so tests that call prepareConfigurationPath() belong below
        // this one.
        QVERIFY(!QFileInfo::exists(folder));
        const QString path = prepareConfigurationPath();
        QCOMPARE(path, folder + "/tmc.cfg");
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(loadConfiguration(path), Configuration {});
    }

    void saveWritesTheWholeImage()
    {
        const QString path = prepareConfigurationPath();
        QVERIFY(saveConfiguration(Configuration {}, path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), encodeConfiguration(Configuration {}));
        // Nothing else may remain in the folder, such as a temporary file from the save.
        QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList {"tmc.cfg"});
    }

    void saveThenLoadRestoresEveryField()
    {
        const QString path = prepareConfigurationPath();
        QVERIFY(saveConfiguration(Configuration {}, path)); // an older file to replace
        const Configuration saved = unusualConfiguration();
        QVERIFY(saveConfiguration(saved, path));
        const Configuration loaded = loadConfiguration(path);
        QCOMPARE(loaded, saved);
        // Comparing the bytes too would reveal a difference that the comparison of the objects
        // passes over.
        QCOMPARE(encodeConfiguration(loaded), encodeConfiguration(saved));
    }

    void storedFormatsKeepTheirIndex_data()
    {
        QTest::addColumn<int>("formatIndex");
        QTest::addColumn<int>("videoCodecIndex");
        QTest::addColumn<int>("audioCodecIndex");
        QTest::addColumn<int>("loadedFormatIndex");

        QTest::newRow("the first catalogue's last") << classicFormatCount - 1 << 0 << 2 << classicFormatCount - 1;
        QTest::newRow("MKV with stream copies") << classicFormatCount << 5 << 6 << classicFormatCount;
        QTest::newRow("the last format") << outputFormatCount - 1 << 0 << 0 << outputFormatCount - 1;
        // Indices count from 0, so the number of formats is itself the first index that is out of
        // range.
        QTest::newRow("past the table: the default") << outputFormatCount << 0 << 0 << Configuration {}.formatIndex;
    }

    void storedFormatsKeepTheirIndex()
    {
        QFETCH(int, formatIndex);
        QFETCH(int, videoCodecIndex);
        QFETCH(int, audioCodecIndex);
        QFETCH(int, loadedFormatIndex);

        Configuration stored;
        stored.formatIndex = formatIndex;
        stored.videoCodecIndex = videoCodecIndex;
        stored.audioCodecIndex = audioCodecIndex;
        // A quality level contains a blank, yet it is a valid video bitrate and has to survive the
        // round trip.
        stored.videoBitrate = QStringLiteral("CRF 28");
        const QString path = prepareConfigurationPath();
        QVERIFY(saveConfiguration(stored, path));

        const Configuration loaded = loadConfiguration(path);
        QCOMPARE(loaded.formatIndex, loadedFormatIndex);
        // With the format replaced, the codec indices meet other lists and may change as well, so
        // then only the bounds are checked.
        if (loadedFormatIndex == formatIndex) {
            QCOMPARE(loaded, stored);
        }
        verifyWithinBounds(loaded);
    }

    void unitsAfterATerminatorAreIgnored()
    {
        // A text ends at its first zero unit, and what lies behind it must not count. "15" and its
        // zero take three units of two bytes, so the garbage starts at 2144 + 6 = 2150.
        QByteArray bytes = encodeConfiguration(Configuration {});
        bytes = withUnits(bytes, 2144 + 3 * 2, "99 garbage");  // after "15" and its NUL
        bytes = withUnits(bytes, 0 + 2, "/tmp");                // after an empty folder's NUL
        QCOMPARE(decodeConfiguration(bytes), Configuration {});
    }

    void aSaveThatCannotBeginFails()
    {
        // The parent folder is missing, and saveConfiguration() must not make it.
        const QString path = home.path() + "/no such folder/tmc.cfg";
        QVERIFY(!saveConfiguration(Configuration {}, path));
        QVERIFY(!QFileInfo::exists(path));
    }

    // A full disk: a child that may write no more than a few hundred bytes saves. The old
    // file stays byte for byte, and the save says it failed.
    void aSaveOntoAFullDiskKeepsTheOldFile()
    {
        const QString path = prepareConfigurationPath();
        QVERIFY(saveConfiguration(unusualConfiguration(), path));
        const QByteArray before = fileBytes(path);

        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        // Writing past the limit raises SIGXFSZ, which would kill the child; with the signal
        // ignored the write fails with an error instead, as it does on a full disk. The 500 bytes
        // are far fewer than the record needs. _exit() hands the result over as the exit status
        // and keeps the child from running on through the parent's tests and cleanup.
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit small {500, 500};
            ::setrlimit(RLIMIT_FSIZE, &small);
            ::_exit(saveConfiguration(Configuration {}, path) ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);

        // Rules out death by a signal, so that the status 1 checked next really means that the
        // save returned false.
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 1);
        QCOMPARE(fileBytes(path), before);
        // Hidden files are listed too, so that a temporary file with a leading dot would be
        // noticed.
        QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden), QStringList({"tmc.cfg"}));
    }

    // Only a regular file is read: a FIFO would hold up the start for ever.
    void onlyARegularFileIsRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("folder") << "folder";
    }

    void onlyARegularFileIsRead()
    {
        QFETCH(QString, kind);
        const QString path = prepareConfigurationPath();
        // Earlier tests leave a tmc.cfg here, and neither mkfifo() nor mkdir() can take a name
        // that exists.
        QFile::remove(path);
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(QDir().mkdir(path));
        const Configuration loaded = loadConfiguration(path);
        // Cleans up before the comparison, because a failed QCOMPARE returns at once and the FIFO
        // or folder would then block later tests. remove() deletes the FIFO, rmdir() the folder.
        QVERIFY(QFile::remove(path) || QDir().rmdir(path));
        QCOMPARE(loaded, Configuration {});
    }

    // A save renames a new file over the old name: only nothing, a regular file or a link
    // to one may be replaced. A FIFO or a folder, directly or through a link, and a link
    // leading nowhere stay as they were, and the save says it failed.
    void aSaveReplacesOnlyARegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("saved");
        QTest::newRow("regular file") << "file" << true;
        QTest::newRow("link to a regular file") << "link to file" << true;
        QTest::newRow("FIFO") << "fifo" << false;
        QTest::newRow("link to a FIFO") << "link to fifo" << false;
        QTest::newRow("link to a folder") << "link to folder" << false;
        QTest::newRow("dangling link") << "link to nothing" << false;
    }

    void aSaveReplacesOnlyARegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, saved);
        // A folder of its own, so that the entry lists below hold nothing from other tests.
        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath("tmc.cfg");
        // The start of the kind says whether there is a link, its end what the target is. "link to
        // nothing" matches none of the endings below, so its target is never made.
        const bool viaLink = kind.startsWith("link");
        const QString target = viaLink ? folder.filePath("target") : path;
        if (kind.endsWith("file"))
            QVERIFY(saveConfiguration(Configuration {}, target));
        else if (kind.endsWith("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        else if (kind.endsWith("folder"))
            QVERIFY(QDir().mkdir(target));
        if (viaLink)
            QVERIFY(QFile::link(target, path));
        // System is needed to list FIFOs and dangling links, which AllEntries alone leaves out.
        const QDir::Filters everything = QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
        const QStringList entriesBefore = QDir(folder.path()).entryList(everything);

        QCOMPARE(saveConfiguration(unusualConfiguration(), path), saved);

        QCOMPARE(QDir(folder.path()).entryList(everything), entriesBefore);
        // A save through a link has to renew the target and leave the link itself in place.
        QCOMPARE(QFileInfo(path).isSymLink(), viaLink);
        // The entry list shows names only; a regular file renamed over the FIFO would look the
        // same there.
        if (kind.endsWith("fifo")) {
            struct stat status {};
            QCOMPARE(::lstat(QFile::encodeName(target).constData(), &status), 0);
            QVERIFY(S_ISFIFO(status.st_mode));
        }
        if (saved)
            QCOMPARE(loadConfiguration(path), unusualConfiguration());
    }

    // Bytes behind the record are ignored, so a longer file still gives back each field.
    void loadReadsOnlyTheRecordOfALongerFile()
    {
        const QString path = prepareConfigurationPath();
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(encodeConfiguration(unusualConfiguration()) + QByteArray(10000, 'z'));
        file.close();
        QCOMPARE(loadConfiguration(path), unusualConfiguration());
    }

    void damagedFilesLoadWithinBounds_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        const QByteArray valid = encodeConfiguration(unusualConfiguration());
        QByteArray random(configurationFileSize, '\0');
        // The fixed seed gives the same bytes in each run, so a failing row can be repeated.
        QRandomGenerator generator(20261215);
        for (char &byte : random)
            byte = char(generator.bounded(256));
        QByteArray longRandom(10000, '\0');
        for (char &byte : longRandom)
            byte = char(generator.bounded(256));

        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte") << QByteArray(1, '\x7f');
        QTest::newRow("one byte short") << valid.left(configurationFileSize - 1);
        QTest::newRow("random record") << random;
        QTest::newRow("10 000 random bytes") << longRandom;
        // Each integer reads as -1 and no text has a terminator.
        QTest::newRow("all bytes 0xff") << QByteArray(configurationFileSize, '\xff');
        // The offsets here are those listed in defaultsLieAtTheirOffsets_data().
        QTest::newRow("format beyond the table") << withInteger(valid, 2052, outputFormatCount);
        QTest::newRow("negative format") << withInteger(valid, 2052, -1);
        QTest::newRow("video codec beyond") << withInteger(valid, 2056, 1000);
        QTest::newRow("audio codec negative") << withInteger(valid, 2060, INT_MIN);
        QTest::newRow("channels beyond") << withInteger(valid, 2224, 5);
        QTest::newRow("channels negative") << withInteger(valid, 2224, -1);
        // 1024 units fill the folder field completely. A reader that searched on for the
        // terminator would run into the integers behind it.
        QTest::newRow("unterminated folder") << withUnits(valid, 0, QString(1024, u'f'));
        QTest::newRow("unterminated width") << withUnits(valid, 2064, QString(20, u'7'));
        QTest::newRow("unterminated bitrate") << withUnits(valid, 2268, QString(20, u'9'));
        QTest::newRow("process limit 0") << withInteger(valid, 2308, 0);
        QTest::newRow("process limit negative") << withInteger(valid, 2308, -7);
        QTest::newRow("process limit huge") << withInteger(valid, 2308, INT_MAX);
        // The terminator is appended as a QChar, since a zero inside the literal would end the
        // string there.
        QTest::newRow("a blank in the frame rate") << withUnits(valid, 2144, "2 5" + QString(QChar(0)));
        QTest::newRow("a tab in the sample rate") << withUnits(valid, 2228, "44\t100" + QString(QChar(0)));
        QTest::newRow("a control character in the bitrate")
            << withUnits(valid, 2268, "12" + QString(QChar(7)) + QString(QChar(0)));
        // Each text fits its own field, but joined they need 12 + 1 + 12 = 25 units and so exceed
        // the 19 available.
        QTest::newRow("size too long for its box")
            << withUnits(withUnits(valid, 2064, QString(12, u'1') + QChar(0)), 2104,
                         QString(12, u'2') + QChar(0));
    }

    void damagedFilesLoadWithinBounds()
    {
        QFETCH(QByteArray, bytes);
        verifyWithinBounds(loadedFrom(bytes));
    }

    // The rows damage a sound AVI record and name the exact configuration that must come out.
    // Fields not named in the expectation have to keep their values, so a repair that spreads to
    // its neighbours fails too.
    void damagedFieldsTakeTheNearestSoundValue_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Configuration>("expected");

        // AVI in profile mode: 22 video and 11 audio entries after "Default".
        Configuration avi;
        avi.formatIndex = 8;
        const QByteArray aviBytes = encodeConfiguration(avi);

        Configuration formatReset = avi;
        formatReset.formatIndex = 1;
        QTest::newRow("format beyond the table takes the default")
            << withInteger(aviBytes, 2052, outputFormatCount) << formatReset;

        Configuration lastVideo = avi;
        // "Default" is index 0 and the 22 codecs follow, so 22 is the last valid index and 23 is
        // brought back to it.
        lastVideo.videoCodecIndex = 22;
        QTest::newRow("video codec beyond the list") << withInteger(aviBytes, 2056, 23) << lastVideo;

        Configuration firstAudio = avi;
        firstAudio.audioCodecIndex = 0;
        QTest::newRow("negative audio codec") << withInteger(aviBytes, 2060, -5) << firstAudio;

        Configuration surround = avi;
        surround.channelsIndex = 4;
        QTest::newRow("channels beyond the list") << withInteger(aviBytes, 2224, 99) << surround;

        Configuration cutRate = avi;
        // Twenty digits leave no room for a terminator, so the last one is given up and 19 remain.
        cutRate.frameRate = QString(19, u'5');
        QTest::newRow("unterminated text is cut to its capacity")
            << withUnits(aviBytes, 2144, QString(20, u'5')) << cutRate;

        // 9 + 1 + 10 = 20 units are one too many. Both halves are cleared, not just the longer
        // one.
        Configuration noSize = avi;
        noSize.frameWidth.clear();
        noSize.frameHeight.clear();
        QTest::newRow("size of 20 characters is dropped")
            << withUnits(withUnits(aviBytes, 2064, "123456789" + QString(QChar(0))), 2104,
                         "1234567890" + QString(QChar(0)))
            << noSize;

        Configuration longestSize = avi;
        longestSize.frameWidth = "123456789";
        longestSize.frameHeight = "123456789";
        QTest::newRow("size of 19 characters stays")
            << withUnits(withUnits(aviBytes, 2064, "123456789" + QString(QChar(0))), 2104,
                         "123456789" + QString(QChar(0)))
            << longestSize;

        // The limit runs from 1 to 64, and values outside go to the nearer end: 0 and -1 become 1,
        // and 1000 becomes 64.
        Configuration oneAtATime = avi;
        oneAtATime.processLimit = 1;
        QTest::newRow("process limit 0 runs one") << withInteger(aviBytes, 2308, 0) << oneAtATime;
        QTest::newRow("a negative process limit runs one") << withInteger(aviBytes, 2308, -1) << oneAtATime;
        Configuration most = avi;
        most.processLimit = 64;
        QTest::newRow("a huge process limit runs 64") << withInteger(aviBytes, 2308, 1000) << most;

        // What the panel preselects for AVI with MPEG4 and MP3 takes the place of a text
        // no box could hold.
        Configuration preselected = avi;
        // Only the width is damaged below, but the height of 144 goes with it, because the size is
        // replaced as a whole.
        preselected.frameWidth.clear();
        preselected.frameHeight.clear();
        preselected.frameRate = "25";
        preselected.videoBitrate = "800";
        preselected.sampleRate = "44100";
        preselected.audioBitrate = "128";
        // The five texts carry their blanks in different places: inside, in front as a tab, at the
        // end, and as a line break. Trimming the ends would therefore not be enough.
        QByteArray blanks = withUnits(aviBytes, 2064, "1 7 6" + QString(QChar(0)));
        blanks = withUnits(blanks, 2144, "2 5" + QString(QChar(0)));
        blanks = withUnits(blanks, 2184, "\t800" + QString(QChar(0)));
        blanks = withUnits(blanks, 2228, "44100 " + QString(QChar(0)));
        blanks = withUnits(blanks, 2268, "1\n28" + QString(QChar(0)));
        QTest::newRow("option texts with blanks take the preselection") << blanks << preselected;
        // The quality form belongs to the video bitrate alone: elsewhere its blank would
        // part the value into two arguments.
        QByteArray qualityForms = withUnits(aviBytes, 2144, "CRF other.mkv" + QString(QChar(0)));
        qualityForms = withUnits(qualityForms, 2228, "CRF 1" + QString(QChar(0)));
        qualityForms = withUnits(qualityForms, 2184, "CRF 23" + QString(QChar(0)));
        // The audio bitrate is left alone in these bytes and keeps its value, so the preselection
        // replaces single fields and not the whole group.
        Configuration qualityKept = avi;
        qualityKept.frameRate = "25";
        qualityKept.sampleRate = "44100";
        qualityKept.videoBitrate = "CRF 23";
        QTest::newRow("a quality level outside the video bitrate takes the preselection") << qualityForms << qualityKept;

        Configuration shortFile = avi;
        // The file loses the last byte of this integer, while the byte that holds the 1 is still
        // there. Filling the gap with a zero would give 1, but the field has to keep its default.
        shortFile.contextMenuDisabled = Configuration {}.contextMenuDisabled;
        QByteArray withLastField = withInteger(aviBytes, 2320, 1);
        QTest::newRow("a field the file does not wholly hold keeps its default")
            << withLastField.left(configurationFileSize - 1) << shortFile;
    }

    void damagedFieldsTakeTheNearestSoundValue()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Configuration, expected);
        QCOMPARE(decodeConfiguration(bytes), expected);
    }
};


QTEST_GUILESS_MAIN(ConfigurationFileTest)
#include "tst_configuration_file.moc"
