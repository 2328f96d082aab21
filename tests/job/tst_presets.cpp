// Presets: the built-in ones are jobs of the catalogue; a preset survives its file; a file
// that is no preset is passed over with the reason; the panel's choices set from a job give
// back the same job.

#include "catalogue/BuiltinPresets.h"
#include "catalogue/CodecLookup.h"
#include "catalogue/OutputFormats.h"
#include "job/JobJson.h"
#include "job/PanelJob.h"
#include "job/PresetStore.h"
#include "settings/Configuration.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// A preset as a user saves it: a name of the user's own and the job of a built-in one.
Preset userPreset(const QString &name, qsizetype builtinRow)
{
    // The last value leaves the preset unmarked as built in, so it equals what loadUserPresets()
    // returns for a stored file.
    return {name, builtinPresetList().at(builtinRow).job, false};
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as failure too. The file is closed when the function returns, so its
    // bytes are on disk before a test reads them.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray webVideoWith(const QString &key, const QJsonValue &value)
{
    // Starts from the text presetToJsonText() really writes and changes one field at the top
    // level, with an undefined value removing it. The other fields stay valid, so a refusal points
    // to the changed one.
    QJsonObject object = QJsonDocument::fromJson(presetToJsonText(userPreset("Mine", 0))).object();
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return QJsonDocument(object).toJson();
}

} // namespace

// Files are made in temporary folders by storePreset(), exportPreset() or writeFile() and read
// again by loadUserPresets() or importPreset(). An empty text returned from storing or exporting
// means success, otherwise it is the reason for the failure.
class PresetsTest : public QObject
{
    Q_OBJECT

private slots:
    void builtinPresetsAreJobsOfTheCatalogue()
    {
        const QList<Preset> presets = builtinPresetList();
        QCOMPARE(presets.size(), qsizetype(builtinPresetCount));
        QCOMPARE(presets.front().name, "Web Video (MP4 H.264)");
        for (qsizetype row = 0; row < presets.size(); ++row) {
            // Row numbers are shared: the list has to keep the order of the table it is built
            // from, or the stream checks below compare different presets.
            const BuiltinPreset &table = builtinPresets[std::size_t(row)];
            const Preset &preset = presets[row];
            QVERIFY(preset.builtIn);
            // Every codec the table names is in its format's list.
            QCOMPARE(preset.job.video.has_value(), !table.videoCodec.isEmpty());
            // An empty codec in the table means the preset has no such stream. A codec that is
            // named but missing from the job would make the two sides differ.
            QCOMPARE(preset.job.audio.has_value(), !table.audioCodec.isEmpty());
            // What the file reader takes: the job is valid as the catalogue stands.
            const JobReading reading = jobFromJsonText(jobToJsonText(preset.job));
            QVERIFY2(reading.job, qPrintable(preset.name + ": " + reading.refusal));
            QCOMPARE(*reading.job, preset.job);
        }
    }

    void roundTripsThroughItsFile_data()
    {
        QTest::addColumn<qsizetype>("builtinRow");
        for (qsizetype row = 0; row < qsizetype(builtinPresetCount); ++row)
            QTest::newRow(qPrintable(builtinPresets[std::size_t(row)].name.toString())) << row;
    }

    void roundTripsThroughItsFile()
    {
        QFETCH(qsizetype, builtinRow);
        QTemporaryDir data;
        // The folder does not exist yet, so storePreset() has to make it.
        const QString folder = data.filePath("presets");
        // The colon, the umlaut and the slash put the way from name to file name to the test, and
        // the row number keeps the names apart.
        Preset preset = userPreset(QStringLiteral("Mine: ü/%1").arg(builtinRow), builtinRow);
        // What a newer program wrote is kept, at every level.
        preset.job.unknownFields.insert("createdBy", "a newer program");
        preset.job.options.unknownFields.insert("trim", QJsonObject {{"start", 1.5}});
        // A preset without sound has no audio stream to put the field into.
        if (preset.job.audio)
            preset.job.audio->unknownFields.insert("loudness", -16);
        QCOMPARE(storePreset(preset, folder), QString());

        const UserPresets loaded = loadUserPresets(folder);
        QCOMPARE(loaded.skipped, QStringList());
        // The comparison covers the unknown fields as well, so losing one at any of the three
        // levels fails here.
        QCOMPARE(loaded.presets, QList<Preset>({preset}));

        // Exported and imported elsewhere: the same preset again.
        QTemporaryDir other;
        // Exporting writes to exactly the path given, whereas importing reads such a file and
        // stores the preset in the folder named second. Both the returned preset and the stored
        // one are checked.
        QCOMPARE(exportPreset(preset, other.filePath("shared.json")), QString());
        const PresetReading imported = importPreset(other.filePath("shared.json"), other.filePath("presets"));
        QVERIFY2(imported.preset, qPrintable(imported.refusal));
        QCOMPARE(*imported.preset, preset);
        QCOMPARE(loadUserPresets(other.filePath("presets")).presets, QList<Preset>({preset}));
    }

    void aPresetKeepsNoSourceNorOutput()
    {
        Preset preset = userPreset("Mine", 0);
        // All three fields are filled so that their absence from the text comes from the writer
        // leaving them out and not from their being empty.
        preset.job.sourcePath = "/clips/a.avi";
        preset.job.outputFolder = "/converted";
        preset.job.outputSubfolder = "sub";
        const QJsonObject object = QJsonDocument::fromJson(presetToJsonText(preset)).object();
        for (const char *key : {"source", "outputFolder", "outputSubfolder"})
            QVERIFY2(!object.contains(key), key);
        // The name stands in the same object as the job's fields, beside the job's version number.
        // A preset file is thus a job document with a name.
        QCOMPARE(object["name"].toString(), "Mine");
        QCOMPARE(object["version"].toInt(), jobFormatVersion);
        // A job's document, source and all, read as a preset: the choices alone.
        const PresetReading reading = presetFromJsonText(webVideoWith("source", "/clips/a.avi"));
        QVERIFY(reading.preset);
        QCOMPARE(reading.preset->job.sourcePath, QString());
    }

    void fileNamesAreSafeAndDistinct_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fileName");

        QTest::newRow("plain") << "Phone video" << "Phone video.json";
        // A slash would otherwise name a subfolder, so it is replaced by a percent sign and its
        // hexadecimal code, 2F.
        QTest::newRow("a slash") << "Audio/Voice" << "Audio%2FVoice.json";
        // The percent sign is escaped too, which keeps names distinct: "Audio/Voice" gives
        // "Audio%2FVoice.json", while a preset really called "Audio%2FVoice" must not share that
        // file.
        QTest::newRow("what marks an escape") << "100%" << "100%25.json";
        QTest::newRow("hidden") << ".profile" << "%2Eprofile.json";
        QTest::newRow("dots elsewhere") << "a..b" << "a..b.json";
        // Only a dot at the start is replaced. One is enough, since the result neither is hidden
        // nor means the parent folder.
        QTest::newRow("the parent folder") << ".." << "%2E..json";
        QTest::newRow("beyond ASCII") << "Grüße 音楽" << "Grüße 音楽.json";
        // The literal is split because a hexadecimal escape takes in as many digits as follow:
        // "\x7fb" would be read as one character.
        QTest::newRow("a control character") << QString("a\x7f" "b") << "a%7Fb.json";
    }

    void fileNamesAreSafeAndDistinct()
    {
        QFETCH(QString, name);
        QFETCH(QString, fileName);
        QCOMPARE(presetFileName(name), fileName);
        QCOMPARE(presetFileName(name).contains(u'/'), false);
    }

    void passesOverWhatIsNoPreset_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");

        QTest::newRow("empty") << "empty.json" << QByteArray() << "The job is no JSON";
        QTest::newRow("no JSON") << "text.json" << QByteArray("name=Mine") << "The job is no JSON";
        // The byte E9 begins a longer sequence in UTF-8, and the quotation mark after it cannot
        // continue one, so the text does not decode.
        QTest::newRow("not UTF-8") << "latin.json" << QByteArray("{\"name\": \"M\xe9\"}") << "The job is no JSON";
        QTest::newRow("an array") << "array.json" << QByteArray("[1, 2]") << "The job is no JSON object.";
        QTest::newRow("no version") << "old.json" << webVideoWith("version", QJsonValue::Undefined)
                                    << "The job has no version number.";
        QTest::newRow("a newer version") << "new.json" << webVideoWith("version", 7)
                                         << "written by a newer version of the program (job version 7)";
        QTest::newRow("no name") << "anonymous.json" << webVideoWith("name", QJsonValue::Undefined)
                                 << "The preset has no name.";
        QTest::newRow("a number for a name") << "number.json" << webVideoWith("name", 5) << "The preset has no name.";
        // Unlike a missing name or one of another type, a name of blanks is read as a text and
        // then refused by the rule for names, hence the different message.
        QTest::newRow("a blank name") << "blank.json" << webVideoWith("name", "  ") << "A preset needs a name.";
        // One character more than the 63 allowed.
        QTest::newRow("a long name") << "long.json" << webVideoWith("name", QString(64, u'x'))
                                     << "A preset's name has at most 63 characters.";
        QTest::newRow("a line break in the name") << "lines.json" << webVideoWith("name", "a\nb")
                                                  << "A preset's name holds no control character.";
        // The reason quotes the name as the file spells it. Names are compared without regard to
        // case elsewhere too, as the search for "ALPHA" shows.
        QTest::newRow("a built-in's name") << "builtin.json" << webVideoWith("name", "extract audio")
                                           << "\"extract audio\" is the name of a built-in preset.";
        QTest::newRow("an unknown format") << "format.json" << webVideoWith("format", "betamax")
                                           << "The job's format \"betamax\" is not one this program knows.";
        QTest::newRow("a codec the catalogue has not")
            << "codec.json" << webVideoWith("video", QJsonObject {{"codec", "Betacam"}, {"encoder", "betacam"}})
            << "names no video codec of the format";
        // Codec and encoder are a valid pair here, so the reader gets as far as the bitrate, and
        // its blank is the fault.
        QTest::newRow("a value with an option in it")
            << "option.json"
            << webVideoWith("audio", QJsonObject {{"codec", "AAC"}, {"encoder", "aac"}, {"bitrate", "1 -y"}})
            << "holds a blank or a control character";
        // The limit is 1024 × 1024 = 1048576 bytes and the file has 1048577. As with a job, the
        // size is checked before the content is parsed.
        QTest::newRow("larger than a job") << "large.json" << QByteArray(jobDocumentCapacity + 1, ' ')
                                           << "It is larger than 1048576 bytes.";
    }

    void passesOverWhatIsNoPreset()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        QVERIFY(writeFile(folder.filePath(fileName), content));
        // A good preset beside it still loads.
        QCOMPARE(storePreset(userPreset("Good", 4), folder.path()), QString());

        const UserPresets loaded = loadUserPresets(folder.path());
        QCOMPARE(loaded.presets.size(), 1);
        QCOMPARE(loaded.presets.front().name, "Good");
        QCOMPARE(loaded.skipped.size(), 1);
        // An entry in the list of skipped files is the file's name, a colon and the reason.
        // Importing gives the reason without the name.
        QVERIFY2(loaded.skipped.front().startsWith(fileName + ": "), qPrintable(loaded.skipped.front()));
        QVERIFY2(loaded.skipped.front().contains(reason), qPrintable(loaded.skipped.front()));
        // Imported by hand, the same file is refused with the same reason, and nothing is stored.
        QTemporaryDir store;
        const PresetReading imported = importPreset(folder.filePath(fileName), store.path());
        QVERIFY(!imported.preset);
        QVERIFY2(imported.refusal.contains(reason), qPrintable(imported.refusal));
        // The check for an empty folder also catches a file written first and refused afterwards.
        QCOMPARE(QDir(store.path()).entryList(QDir::Files), QStringList());
    }

    void passesOverWhatIsNoRegularFile()
    {
        QTemporaryDir folder;
        // A folder is not even looked at.
        QVERIFY(QDir(folder.path()).mkdir("folder.json"));
        // Opening a named pipe for reading waits for a writer, and none ever comes. The loader has
        // to look at the kind of file before it opens it, or this test hangs.
        QVERIFY(::mkfifo(QFile::encodeName(folder.filePath("pipe.json")).constData(), 0600) == 0);
        // The link leads to a device that never ends, so reading it whole would not return. What
        // counts is the link's target, not the link.
        QVERIFY(QFile::link("/dev/zero", folder.filePath("endless.json")));
        QVERIFY(QFile::link(folder.filePath("gone"), folder.filePath("dangling.json")));
        QCOMPARE(storePreset(userPreset("Good", 4), folder.path()), QString());
        // The same name in a second file: the first by file name stays.
        QVERIFY(QFile::copy(folder.filePath("Good.json"), folder.filePath("Good copy.json")));

        const UserPresets loaded = loadUserPresets(folder.path());
        QCOMPARE(loaded.presets.size(), 1);
        // The order is by character code: "Good copy.json" comes before "Good.json" because a
        // blank (32) sorts before a full stop (46), so the copy is loaded and the original
        // skipped. Capital G sorts before the small letters after it. The folder "folder.json" is
        // missing from the list, as folders are left out without a reason.
        QCOMPARE(loaded.skipped,
                 QStringList({"Good.json: Another file holds the preset \"Good\".", "dangling.json: It is no regular file.",
                              "endless.json: It is no regular file.", "pipe.json: It is no regular file."}));
    }

    void listsBuiltinsFirstThenTheUsersByName()
    {
        QTemporaryDir folder;
        // Stored out of order, so the sorted result below cannot come from the order of storing.
        for (const char *name : {"zebra", "Alpha", "middle"})
            QCOMPARE(storePreset(userPreset(name, 1), folder.path()), QString());
        const PresetList list = allPresets(folder.path());
        QStringList names;
        for (const Preset &preset : list.presets)
            names << preset.name;
        // The built-in presets take up the first builtinPresetCount places, and the rest of the
        // list is the user's.
        QCOMPARE(names.mid(0, qsizetype(builtinPresetCount)).first(), "Web Video (MP4 H.264)");
        QCOMPARE(names.mid(qsizetype(builtinPresetCount)), QStringList({"Alpha", "middle", "zebra"}));
        // The search ignores case and gives a pointer into the list, null where no name matches.
        QCOMPARE(findPreset(list.presets, "ALPHA")->name, "Alpha");
        QCOMPARE(findPreset(list.presets, "nothing"), nullptr);
        // Stored again under the same name: replaced, not doubled.
        QCOMPARE(storePreset(userPreset("Alpha", 4), folder.path()), QString());
        // "Alpha" was first stored with the job of row 1. Finding the job of row 4 shows that the
        // file was overwritten, and the count of 3 that no second one was added.
        QCOMPARE(loadUserPresets(folder.path()).presets.front().job, userPreset("Alpha", 4).job);
        QCOMPARE(loadUserPresets(folder.path()).presets.size(), 3);
    }

    void refusesToStoreWhatCannotBeAPreset()
    {
        QTemporaryDir folder;
        QCOMPARE(storePreset(userPreset("Music (Opus)", 4), folder.path()),
                 "\"Music (Opus)\" is the name of a built-in preset.");
        QCOMPARE(storePreset(userPreset("", 4), folder.path()), "A preset needs a name.");
        // A regular file stands where the preset folder should be, so the folder cannot be made
        // and the attempt is reported.
        QVERIFY(writeFile(folder.filePath("file"), "x"));
        QVERIFY(storePreset(userPreset("Mine", 4), folder.filePath("file")).contains("cannot be made"));
        // Only the file written by hand remains: none of the three refused presets left anything
        // behind.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList({"file"}));
    }

    // Every codec of every list in both modes, as the panel would hold it: the choices set
    // from its job give back the job.
    void choicesFromAJobGiveTheJobBack()
    {
        // Unlike the round trip through JSON, this starts at position 0, so the default codec is
        // covered, and it goes through the shorter lists of each format as well as the whole ones.
        for (int format = 0; format < outputFormatCount; ++format) {
            for (const bool showAll : {false, true}) {
                for (const StreamKind kind : {StreamKind::Video, StreamKind::Audio}) {
                    for (int position = 0; position < codecListSize(kind, format, showAll); ++position) {
                        Configuration c;
                        c.showAll = showAll ? 1 : 0;
                        c.formatIndex = format;
                        // Both streams begin at the preselected codec and then one of them is
                        // moved, so each job differs from the preselection in at most one stream.
                        c.videoCodecIndex = preselectedCodecPosition(StreamKind::Video, format, showAll);
                        c.audioCodecIndex = preselectedCodecPosition(StreamKind::Audio, format, showAll);
                        (kind == StreamKind::Video ? c.videoCodecIndex : c.audioCodecIndex) = position;
                        // Fixed values stand in for typed ones. They are the same for all codecs,
                        // so a value lost or replaced on the way back shows up in the comparison.
                        c.frameRate = "25";
                        c.videoBitrate = "CRF 21";
                        c.channelsIndex = 2;
                        c.audioBitrate = "96";
                        const Job job = jobFromConfiguration(c);

                        // The folder and the process limit are set beforehand because applyJob()
                        // must leave them alone: they belong to the panel and not to the job.
                        Configuration applied;
                        applied.outputFolder = "/kept";
                        applied.processLimit = 3;
                        QVERIFY(applyJob(job, applied));
                        Job again = jobFromConfiguration(applied);
                        QCOMPARE(again.outputFolder, "/kept");
                        QCOMPARE(applied.processLimit, 3);
                        // The folder kept by the panel is the one intended difference between the
                        // two jobs, so it is evened out before they are compared.
                        again.outputFolder = job.outputFolder;
                        QVERIFY2(again == job, qPrintable(QStringLiteral("format %1%2, %3 position %4")
                                                              .arg(format)
                                                              .arg(showAll ? " (Show all)" : "")
                                                              .arg(kind == StreamKind::Video ? "video" : "audio")
                                                              .arg(position)));
                    }
                }
            }
        }
    }

    void anUnknownFormatLeavesTheChoices()
    {
        Job job = builtinPresetList().front().job;
        // The rest of the job stays valid, so an applyJob() that set the other choices before
        // looking up the format would be caught by the comparison below.
        job.formatKey = "betamax";
        Configuration c;
        QVERIFY(!applyJob(job, c));
        QCOMPARE(c, Configuration {});
    }
};

QTEST_GUILESS_MAIN(PresetsTest)
#include "tst_presets.moc"
