// The window's "Preset" list with real widgets: a built-in preset picked sets the panel as
// the same picks by hand would; a preset saved, imported and exported through the desktop.

#include "WindowUnderTest.h"

#include "app/ControlIds.h"
#include "catalogue/BuiltinPresets.h"
#include "job/PanelJob.h"
#include "job/PresetStore.h"
#include "settings/ConfigurationFile.h"
#include "ui/PresetChooser.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace ControlId;

// Keeps the catalogue's order, so a row number finds the same preset here and in
// builtinPresetList(); appliesABuiltinPreset relies on that.
QStringList builtinNames()
{
    QStringList names;
    for (const BuiltinPreset &preset : builtinPresets)
        names << preset.name.toString();
    return names;
}

// Picks the entry of the "Preset" list whose whole text is the one given, whether a preset or an
// action such as "Save Preset...". When the text is missing, findText gives -1 and QVERIFY2 fails
// the test before pickEntry is reached; it returns from this helper only, so the caller's next
// lines still run.
void pickText(WindowUnderTest &w, const QString &text)
{
    QComboBox *presets = w.control<QComboBox>(presetList);
    const int position = presets->findText(text, Qt::MatchExactly);
    QVERIFY2(position >= 0, qPrintable(text));
    pickEntry(presets, position);
}

// The panel's choices as a job, with the output folder that is the window's own.
Job panelJob(const WindowUnderTest &w)
{
    Job job = jobFromConfiguration(w.configuration());
    // Without this, the stored "/srv/converted" of appliesABuiltinPreset would take part in the
    // comparison with the built-in job.
    job.outputFolder.clear();
    return job;
}

} // namespace

// Each test makes a WindowUnderTest of its own, so presets saved or imported in one are not
// expected in another.
class PresetChooserTest : public QObject
{
    Q_OBJECT

private slots:
    void firstStartListsTheBuiltinPresetsFirst()
    {
        WindowUnderTest w;
        w.start();
        QComboBox *presets = w.control<QComboBox>(presetList);
        // The list is checked in two parts split at builtinPresetCount: the built-in names, then
        // an empty entry that sets the three actions apart from them.
        QCOMPARE(entriesOf(presets).mid(0, qsizetype(builtinPresetCount)), builtinNames());
        QCOMPARE(entriesOf(presets).mid(qsizetype(builtinPresetCount)),
                 QStringList({"", "Save Preset...", "Import Presets...", "Export Preset..."}));
        // Nothing chosen yet: the panel shows the stored choices.
        QCOMPARE(presets->currentIndex(), -1);
    }

    // The row column is an index into the built-in presets, so a change of their order must be
    // followed here. An empty bitrate means that the box shows no text, as for the "remux" row,
    // where both codecs stay at "Default".
    void appliesABuiltinPreset_data()
    {
        QTest::addColumn<qsizetype>("row");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("videoCodec");
        QTest::addColumn<QString>("videoBitrate");
        QTest::addColumn<QString>("audioCodec");
        QTest::addColumn<QString>("audioBitrate");

        QTest::newRow("web video") << qsizetype(0) << "MP4 H.264 (.mp4)" << "H.264" << "CRF 23" << "AAC" << "160";
        QTest::newRow("HEVC") << qsizetype(1) << "MKV (Matroska Video) (.mkv)" << "H.265/HEVC" << "CRF 28" << "AAC"
                              << "160";
        QTest::newRow("remux") << qsizetype(3) << "MKV, no re-encoding (.mkv)" << "Default" << "" << "Default" << "";
        QTest::newRow("MP3 V0") << qsizetype(5) << "MP3 (MPEG Audio Layer 3) (.mp3)" << "Default" << "" << "MP3 VBR V0"
                                << "";
        QTest::newRow("FLAC") << qsizetype(6) << "FLAC (.flac)" << "Default" << "" << "FLAC" << "";
    }

    void appliesABuiltinPreset()
    {
        QFETCH(qsizetype, row);
        QFETCH(QString, format);
        QFETCH(QString, videoCodec);
        QFETCH(QString, videoBitrate);
        QFETCH(QString, audioCodec);
        QFETCH(QString, audioBitrate);

        WindowUnderTest w;
        // The folder and process limit are stored before the start so that the end of the test can
        // tell whether picking the preset overwrote them.
        Configuration stored;
        stored.outputFolder = "/srv/converted";
        stored.processLimit = 3;
        w.startWith(stored);
        const QString name = builtinNames().at(row);
        pickText(w, name);

        QCOMPARE(w.control<QComboBox>(presetList)->currentText(), name);
        QCOMPARE(w.control<QComboBox>(formatList)->currentText(), format);
        QCOMPARE(w.control<QComboBox>(videoCodecList)->currentText(), videoCodec);
        QCOMPARE(w.control<QComboBox>(videoBitrateBox)->currentText(), videoBitrate);
        QCOMPARE(w.control<QComboBox>(audioCodecList)->currentText(), audioCodec);
        QCOMPARE(w.control<QComboBox>(audioBitrateBox)->currentText(), audioBitrate);
        // The whole job is compared as well, which covers choices that the five boxes above do not
        // show.
        QCOMPARE(panelJob(w), builtinPresetList().at(row).job);
        // What is no choice of a preset stays the window's.
        QCOMPARE(w.configuration().outputFolder, "/srv/converted");
        QCOMPARE(w.configuration().processLimit, 3);
        // Applying a preset neither asks nor tells the user anything.
        QVERIFY(w.desktop.calls.isEmpty());
    }

    void savesThePanelAsAPreset()
    {
        WindowUnderTest w;
        w.start();
        pickText(w, "HEVC in MKV");
        // One choice is changed after the preset, so the saved job is the panel as it stands and
        // not a copy of "HEVC in MKV".
        pickEntry(w.control<QComboBox>(audioCodecList), 2); // Opus
        const Job saved = panelJob(w);

        // The answer to the name question must be set before the pick, since the question is asked
        // and answered within it.
        w.desktop.textToType = "Film/Opus";
        pickText(w, "Save Preset...");
        QCOMPARE(w.desktop.calls, QStringList({"ask Save Preset"}));
        // The slash in the name is written as %2F: "Film/Opus" becomes the one file
        // Film%2FOpus.json and not a file Opus.json in a folder Film.
        QVERIFY(QFile::exists(w.presetFolder() + "/Film%2FOpus.json"));
        QComboBox *presets = w.control<QComboBox>(presetList);
        QCOMPARE(presets->currentText(), "Film/Opus");
        // After the built-in ones, apart from them.
        QCOMPARE(entriesOf(presets).mid(qsizetype(builtinPresetCount), 2), QStringList({"", "Film/Opus"}));

        // Moving to another preset first gives the last comparison its worth: were the panel still
        // showing the saved job, it would hold even if picking "Film/Opus" did nothing.
        pickText(w, "Music (Opus)");
        QVERIFY(panelJob(w) != saved);
        pickText(w, "Film/Opus");
        QCOMPARE(panelJob(w), saved);

        // A name that cannot be a preset's is told, and nothing is stored.
        w.desktop.textToType = "Extract Audio";
        pickText(w, "Save Preset...");
        QCOMPARE(w.desktop.calls.last(), "message Save Preset: \"Extract Audio\" is the name of a built-in preset.");
        // After the refusal the list shows the preset picked before, not the "Save Preset..."
        // entry.
        QCOMPARE(presets->currentText(), "Film/Opus");
        QCOMPARE(QDir(w.presetFolder()).entryList(QDir::Files), QStringList({"Film%2FOpus.json"}));
    }

    void importsAndExportsPresetFiles()
    {
        QTemporaryDir files;
        const QString good = files.filePath("good.json");
        const QString broken = files.filePath("broken.json");
        // exportPreset answers with an empty text when the file was written.
        QCOMPARE(exportPreset(Preset {"Shared", builtinPresetList().at(4).job, false}, good), QString());
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // This is well-formed JSON without a format, so it gets past the parser and is refused for
        // the empty format, which the message below quotes.
        file.write("{\"version\": 1}");
        file.close();

        WindowUnderTest w;
        w.start();
        // Both files are chosen in one go, to show that the refused one does not keep the good one
        // from being imported.
        w.desktop.filesToChoose = {good, broken};
        pickText(w, "Import Presets...");
        QCOMPARE(w.desktop.calls, QStringList({"choose files Import Presets",
                                               "message Import Presets: Not imported:\n" + broken
                                                   + ": The job's format \"\" is not one this program knows."}));
        // A missing text would give -1, and position 0 belongs to a built-in preset, so an
        // imported one must lie above 0.
        QVERIFY(w.control<QComboBox>(presetList)->findText("Shared") > 0);

        // Export writes the preset shown; with none shown, it says so.
        pickText(w, "Export Preset...");
        QCOMPARE(w.desktop.calls.last(), "message Export Preset: Choose the preset to export first.");
        // Importing has only listed "Shared" without choosing it, which is why the export above
        // was refused; it has to be picked first.
        pickText(w, "Shared");
        w.desktop.fileToSave = files.filePath("again.json");
        pickText(w, "Export Preset...");
        // The file name offered is made from the preset's name, while the file written is the one
        // the desktop answers with, again.json.
        QCOMPARE(w.desktop.calls.last(), "choose file to save Shared.json");
        const PresetReading reading = readPresetFile(files.filePath("again.json"));
        QVERIFY2(reading.preset, qPrintable(reading.refusal));
        // The job has now gone from the built-in list to good.json, through the import into the
        // window, and out to again.json, and must come back unchanged.
        QCOMPARE(reading.preset->job, builtinPresetList().at(4).job);
    }

    // The unreadable file is laid in the preset folder before start(), and the folder is made by
    // hand because the window has not run yet. The start goes on with the built-in presets, and
    // the list's tooltip names the file instead of a message box.
    void namesThePresetFilesPassedOver()
    {
        WindowUnderTest w;
        QVERIFY(QDir().mkpath(w.presetFolder()));
        QFile file(w.presetFolder() + "/broken.json");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not JSON");
        file.close();
        w.start();
        QComboBox *presets = w.control<QComboBox>(presetList);
        // Only the beginning is compared, as further words may follow the reason.
        QVERIFY2(presets->toolTip().startsWith("Preset files passed over:\nbroken.json: The job is no JSON"),
                 qPrintable(presets->toolTip()));
        QCOMPARE(entriesOf(presets).mid(0, qsizetype(builtinPresetCount)), builtinNames());
        QVERIFY(w.desktop.calls.isEmpty());
    }

    // Choices made by a preset go through the configuration file like those made by hand: the file
    // has its fixed size, and decoding its bytes gives back an equal configuration. A choice lost
    // in the encoding would show in the last comparison.
    void theLastChoicesStayInTmcCfg()
    {
        WindowUnderTest w;
        w.start();
        pickText(w, "AV1 in MP4");
        QVERIFY(saveConfiguration(w.configuration(), w.configurationFile()));
        const QByteArray bytes = fileBytes(w.configurationFile());
        QCOMPARE(bytes.size(), configurationFileSize);
        QCOMPARE(decodeConfiguration(bytes), w.configuration());
    }
};

// QTEST_MAIN makes the application object that widgets need. The .moc file is included because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(PresetChooserTest)
#include "tst_preset_chooser.moc"
