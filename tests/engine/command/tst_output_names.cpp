// Outputs named by a pattern from what real files hold: clips tagged by ffmpeg, read by
// the probe helper, named as a run names them, and converted to where the pattern says.

#include "engine/command/CommandLineBuilder.h"
#include "engine/batch/JobScheduler.h"
#include "engine/command/OutputNaming.h"
#include "job/PanelJob.h"
#include "list/ConversionList.h"
#include "list/FileProbe.h"
#include "list/MediaProbe.h"
#include "media/ProbeHelper.h"

#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// In milliseconds, as qWaitFor takes it: two minutes for a whole run.
constexpr int runTimeout = 120000;
// The slashes make folders, and :02 pads the track to two digits.
const QString albumPattern = QStringLiteral("{artist}/{album}/{track:02} {title}");

} // namespace

// Tests the names first without converting, then through real runs of the scheduler, where
// folders, taken names and failures come into play.
class OutputNamesTest : public QObject
{
    Q_OBJECT

private:
    // Shared by the test methods, so each gives its clips names of their own. It is deleted with
    // the test object.
    QTemporaryDir media;
    // Used for composing names only; nothing is converted into this folder.
    Configuration choices = aviChoices(QStringLiteral("/converted"), "64", "48");

    // Converts the rows with the choices into the folder, one at a time, and waits for the end.
    static bool convert(ConversionList &files, const Configuration &configuration)
    {
        const ConverterCapabilities converter;
        JobScheduler scheduler(files, configuration, converter);
        scheduler.startRun();
        // qWaitFor keeps handling events while it waits, which lets the run go on. It returns
        // false on a timeout, so callers must check the result.
        return QTest::qWaitFor([&scheduler] { return !scheduler.isRunActive(); }, runTimeout);
    }

private slots:
    void initTestCase() { QVERIFY(media.isValid()); }

    void namesFromTags_data()
    {
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("name"); // below the output folder

        // Only the pattern's own slashes separate folders; one inside a tag becomes a minus.
        QTest::newRow("a slash in a tag") << QStringList {"artist=AC/DC", "album=Live", "title=Thunder", "track=3"}
                                          << albumPattern << "AC-DC/Live/03 Thunder.avi";
        QTest::newRow("non-ASCII") << QStringList {"artist=Björk", "album=Homogenic", "title=Jóga", "track=1"}
                                   << albumPattern << "Björk/Homogenic/01 Jóga.avi";
        QTest::newRow("missing album and title") << QStringList {"artist=Solo"} << albumPattern
                                                 << "Solo/Unknown Album/00 source.avi";
        QTest::newRow("a track of a count") << QStringList {"title=Harbour", "track=3/12"} << "{track:02} {title}"
                                            << "03 Harbour.avi";
        // The title is cut to 251 so that with the four characters of ".avi" the name has 255, the
        // usual limit of Linux file systems. The extension is not cut.
        QTest::newRow("a title of 300 bytes") << QStringList {"title=" + QString(300, u'x')} << "{title}"
                                              << QString(251, u'x') + ".avi";
        // An album of ".." would mean the parent folder and becomes "__". In the artist the slash
        // is replaced, which leaves "..-..", an ordinary name.
        QTest::newRow("a tag that climbs") << QStringList {"artist=../..", "album=..", "title=/etc/passwd"}
                                           << albumPattern << "..-../__/00 -etc-passwd.avi";
        // The year is taken from the full date, and "2/2" gives disc 2, unpadded because the
        // pattern asks for no width.
        QTest::newRow("album artist, disc and year")
            << QStringList {"artist=Nina", "album_artist=Various", "album=Roads", "date=2019-04-01", "disc=2/2",
                            "track=7", "title=Quay", "genre=Folk"}
            << "{albumartist}/{year} - {album}/{disc}-{track:02} {title} ({genre})"
            << "Various/2019 - Roads/2-07 Quay (Folk).avi";
        QTest::newRow("file and folder") << QStringList {} << "{folder}/{filename}" << "tagged/source.avi";
        QTest::newRow("no pattern") << QStringList {"artist=Nina"} << "" << "source.avi";
    }

    void namesFromTags()
    {
        QFETCH(QStringList, tags);
        QFETCH(QString, pattern);
        QFETCH(QString, name);
        // A fresh folder for each row, as every row writes a clip of the same name; its subfolder
        // "tagged" is what {folder} gives.
        QTemporaryDir sources;
        QVERIFY(QDir().mkpath(sources.filePath("tagged")));
        const QString source = makeTaggedClip(sources.filePath("tagged"), "source.mkv", tags);
        QVERIFY(!source.isEmpty());
        const MediaRecord record = examineMedia(source);
        // Checked first, so that a clip that could not be read is not mistaken for one without
        // tags.
        QCOMPARE(record.examination, Examination::Examined);

        Job job = jobFromConfiguration(choices);
        job.sourcePath = source;
        job.options.namePattern = pattern;
        QCOMPARE(makeOutputName(job, record), name);
        // The builder must arrive at the same name, placed below the output folder.
        QCOMPARE(buildCommandLine(job, record).outputPath, "/converted/" + name);
    }

    // A run makes the pattern's folders and lands there; a name taken gives the next free
    // one; the pattern alone decides, the subfolder of a folder added whole included.
    void aRunLandsAtThePatternsPath()
    {
        QTemporaryDir output;
        const QString tagged = makeTaggedClip(media.path(), "take.mkv", {"artist=Nina", "album=Roads", "track=3",
                                                                        "title=Quay"});
        QVERIFY(!tagged.isEmpty());
        // A copy has the same tags, so both rows ask for the same output name.
        QVERIFY(QFile::copy(tagged, media.filePath("again.mkv")));
        Configuration configuration = aviChoices(output.path(), "64", "48");
        // One conversion at a time, so that the first row takes the plain name and the second gets
        // " (2)".
        configuration.processLimit = 1;
        configuration.jobOptions.namePattern = albumPattern;
        ConversionList files;
        files.appendRow(probedRow("take.mkv", tagged));
        ConversionRow mirrored = probedRow("day/again.mkv", media.filePath("again.mkv"));
        // Must leave no trace: the expected paths have no "day" in them.
        mirrored.outputSubfolder = "day";
        files.appendRow(mirrored);
        QVERIFY(convert(files, configuration));

        QCOMPARE(files.rows().at(0).rowState, RowState::Completed);
        QCOMPARE(files.rows().at(1).rowState, RowState::Completed);
        QCOMPARE(files.rows().at(0).outputPath, output.filePath("Nina/Roads/03 Quay.avi"));
        QCOMPARE(files.rows().at(1).outputPath, output.filePath("Nina/Roads/03 Quay (2).avi"));
        // Lists folders as well as files, so a stray one would show. The numbered name comes first
        // because a blank sorts before a full stop.
        QCOMPARE(folderSnapshot(output.path()).keys(), QStringList({"Nina", "Nina/Roads", "Nina/Roads/03 Quay (2).avi",
                                                                    "Nina/Roads/03 Quay.avi"}));
        // Shows that the second output is a playable clip of one second and not just a reserved
        // name.
        QCOMPARE(probeMedia(files.rows().at(1).outputPath).durationText, "00:00:01");
    }

    // A row's own settings count: a pattern that names nothing fails the row with the
    // reason, and nothing is written.
    void aBadPatternOfARowsOwnJobFailsIt()
    {
        QTemporaryDir output;
        const QString clip = makeTestClip(media.path(), "clip.avi", 1);
        QVERIFY(!clip.isEmpty());
        const Configuration configuration = aviChoices(output.path(), "64", "48");
        ConversionList files;
        ConversionRow row = probedRow("clip.avi", clip);
        Job ownJob = jobFromConfiguration(configuration);
        // The run's configuration is left without this pattern, so the failure can only come from
        // the row's own job.
        ownJob.options.namePattern = "{artist}/{title";
        row.ownJob = ownJob;
        files.appendRow(row);
        // The run still has to end normally; only the row fails.
        QVERIFY(convert(files, configuration));

        const ConversionRow &failed = files.rows().at(0);
        QCOMPARE(failed.rowState, RowState::Failed);
        // Characters are counted from 1: "{artist}/" takes nine, so the open brace is the tenth.
        QCOMPARE(failed.errorText, "The name pattern \"{artist}/{title\" names no output: the '{' at character 10 is "
                                   "not closed.");
        // Not even a folder for the artist may be left behind.
        QVERIFY(folderSnapshot(output.path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(OutputNamesTest)
#include "tst_output_names.moc"
