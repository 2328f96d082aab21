// Trimming and cropping a job, through the scheduler with the real ffmpeg on clips made
// here: the output's length and picture as the probe reads them back, the refusals
// before a run, the note of a copied trim, and the black borders that cropdetect finds.

#include "engine/passes/BorderDetection.h"
#include "engine/command/CommandLineBuilder.h"
#include "engine/batch/JobScheduler.h"
#include "engine/conversion/PreviewSample.h"
#include "job/PanelJob.h"
#include "job/Preset.h"
#include "list/ConversionList.h"

#include "TestSupport.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// In milliseconds, for one whole run. It only bounds the wait of a run that hangs.
constexpr int runTimeout = 60000;
constexpr qint64 microsecondsPerSecond = 1000000;
// The clip's frame rate: a re-encoded trim is this close to its span.
constexpr qint64 frameMicroseconds = microsecondsPerSecond / 25;

using MaybeTime = std::optional<qint64>;

// Runs ffmpeg with the arguments; whether it made the file.
bool runConverter(const QStringList &arguments, const QString &output)
{
    // The output goes last, where ffmpeg expects it. The size is checked too, because a run can
    // leave an empty file behind.
    return runRealConverter(QStringList(arguments) << output) && QFileInfo(output).size() > 0;
}

// Applies the built-in preset of this name to a default configuration; a name that matches none
// leaves the defaults. The output folder is set last, so it stands whatever the preset wrote.
Configuration presetChoices(const QString &name, const QString &outputFolder)
{
    Configuration c;
    for (const Preset &preset : builtinPresetList()) {
        if (preset.name == name)
            applyJob(preset.job, c);
    }
    c.outputFolder = outputFolder;
    return c;
}

// One row converted by a run as the window starts it: the row as it ended, and the
// percentages its progress reported.
struct ConvertedRow
{
    // A copy, because the list that owns the row ends with convertOne.
    ConversionRow row;
    QList<int> percents;
    // Read back from the written file by the probe. It stays empty unless the row completed.
    MediaRecord output;
};

// The list and the scheduler live only for this call. The result is copied out of them, so tests
// can look at it after both are gone.
ConvertedRow convertOne(const Configuration &configuration, const QString &clip)
{
    ConversionList files;
    JobScheduler scheduler(files, configuration, installedCapabilities());
    // The spies are connected before the run starts, since a signal sent during startRun would
    // otherwise be missed.
    QSignalSpy ended(&scheduler, &JobScheduler::runEnded);
    QSignalSpy progressed(&scheduler, &JobScheduler::rowProgressed);
    appendProbed(files, {clip});
    scheduler.startRun();
    // QSignalSpy::wait waits for a further signal, so a run that has already ended inside startRun
    // must be noticed first or the wait would last the full minute. After a timeout the result is
    // empty, and the caller's check of the row's state has to catch it.
    if (ended.isEmpty() && !ended.wait(runTimeout))
        return {};
    ConvertedRow converted {files.rows().at(0), {}, {}};
    // The second argument of the signal carries the progress.
    for (const QList<QVariant> &event : progressed)
        converted.percents << event.at(1).value<ConversionProgress>().percent;
    // A failed row may have no file to probe.
    if (converted.row.rowState == RowState::Completed)
        converted.output = probedRow("output", converted.row.outputPath).media;
    return converted;
}

// Returns the first video stream, or null if there is none. The pointer leads into the record
// passed in, so that record must outlive it and keep its list of streams unchanged.
const MediaStream *videoOf(const MediaRecord &record)
{
    for (const MediaStream &stream : record.streams) {
        if (stream.kind == MediaKind::Video)
            return &stream;
    }
    return nullptr;
}

} // namespace

class TrimCropTest : public QObject
{
    Q_OBJECT

private:
    // Holds the source clips for the whole test class and removes them with it. Tests that convert
    // write to folders of their own, so they do not disturb each other.
    QTemporaryDir media;
    // Six seconds at 25 frames a second, a keyframe every two seconds, with sound.
    QString clip;
    // The clip's duration, as the probe reads it, in microseconds and as refusals write it.
    qint64 clipDuration = 0;
    QString clipEnd;
    // Three seconds of a 160x120 picture in the middle of black bars, 240x180 in all.
    QString padded;

private slots:
    // Runs once, before any of the tables is filled. The _data functions below rely on this when
    // they use clipDuration and clipEnd.
    void initTestCase()
    {
        QVERIFY(media.isValid());
        clip = media.filePath("clip.avi");
        // "-g 50" at 25 frames a second puts a keyframe at 0, 2 and 4 seconds; the test of the
        // copied trim counts on the one at 2.
        QVERIFY(runConverter({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=6", "-f", "lavfi", "-i",
                              "sine=duration=6", "-c:v", "mpeg4", "-g", "50", "-c:a", "mp2"},
                             clip));
        // The duration is measured and not taken as 6 seconds, since the sound may end a little
        // later than the picture.
        clipDuration = probedRow("clip.avi", clip).media.durationMicroseconds.value_or(0);
        QVERIFY(clipDuration > 0);
        clipEnd = secondsText(clipDuration);
        padded = media.filePath("padded.mkv");
        // The picture sits at 40,30 in a frame of 240x180. That leaves 240 - 160 - 40 = 40 columns
        // on the right and 180 - 120 - 30 = 30 rows at the bottom, so the bars are equal on
        // opposite sides.
        QVERIFY(runConverter({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=3,pad=240:180:40:30", "-c:v",
                              "mpeg4", "-q:v", "2"},
                             padded));
    }

    void composesTrimAndCrop_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("crop");
        QTest::addColumn<QStringList>("inputOptions");
        QTest::addColumn<QStringList>("outputOptions");
        QTest::addColumn<QStringList>("videoFilters");

        // 1:05 is 65 seconds and 0:01:10.5 is 70.5. The start becomes a seek before the input, and
        // the end becomes a length, 70.5 - 65 = 5.5, because ffmpeg's -t takes a duration and not
        // a point in time.
        QTest::newRow("span") << "1:05" << "0:01:10.5" << "" << QStringList {"-ss", "65"} << QStringList {"-t", "5.5"}
                              << QStringList {};
        QTest::newRow("end alone") << "" << "2" << "" << QStringList {} << QStringList {"-t", "2"} << QStringList {};
        QTest::newRow("start alone") << "1.25" << "" << "" << QStringList {"-ss", "1.25"} << QStringList {}
                                     << QStringList {};
        // Margins are given as top, bottom, left and right, while ffmpeg's crop takes width,
        // height, x and y. Left and right add up to 70, top and bottom to 30, and the corner is
        // left 30, top 10. Four different values show any mix-up.
        QTest::newRow("margins") << "" << "" << "10:20:30:40" << QStringList {} << QStringList {}
                                 << QStringList {"crop=iw-70:ih-30:30:10"};
        // Found on the worker before the run; nothing to write yet.
        QTest::newRow("auto") << "" << "" << "auto" << QStringList {} << QStringList {} << QStringList {};
        // Refused before the run; the builder writes nothing of them.
        QTest::newRow("end before start") << "5" << "4" << "1:2" << QStringList {} << QStringList {} << QStringList {};
    }

    void composesTrimAndCrop()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, crop);
        Configuration c = aviChoices(media.path(), "", "");
        c.jobOptions.trimStart = start;
        c.jobOptions.trimEnd = end;
        c.jobOptions.crop = crop;
        // Only composes the command; ffmpeg does not run, so times beyond the clip's end do no
        // harm here.
        const StructuredCommand command = buildCommandLine(c, clip);
        QTEST(command.inputOptions, "inputOptions");
        QTEST(command.outputOptions, "outputOptions");
        QTEST(command.videoFilters, "videoFilters");
    }

    // Encoded, the output is the span to the frame, and the row's percentage counts the span.
    void anEncodedTrimLastsItsSpan_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<qint64>("spanMicroseconds");

        // 3.7 - 1.3 is 2.4 seconds. Neither end falls on a keyframe, so an exact length needs the
        // frames between to be decoded.
        QTest::newRow("both") << "1.3" << "3.7" << qint64(2400000);
        QTest::newRow("end alone") << "" << "0:02" << qint64(2000000);
        // Up to the file's end, which is its longer stream's.
        QTest::newRow("start alone") << "0:00:04.5" << "" << clipDuration - 4500000;
    }

    void anEncodedTrimLastsItsSpan()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(qint64, spanMicroseconds);
        QTemporaryDir output;
        Configuration c = aviChoices(output.path(), "", "");
        c.jobOptions.trimStart = start;
        c.jobOptions.trimEnd = end;
        const ConvertedRow converted = convertOne(c, clip);
        QCOMPARE(converted.row.rowState, RowState::Completed);
        QVERIFY(converted.output.durationMicroseconds);
        const qint64 duration = *converted.output.durationMicroseconds;
        // One frame at 25 a second is 40,000 microseconds, which is the difference allowed either
        // way.
        QVERIFY2(qAbs(duration - spanMicroseconds) <= frameMicroseconds, qPrintable(QString::number(duration)));
        // The whole file would have stopped at a third or a quarter.
        QVERIFY(!converted.percents.isEmpty());
        // Measured against the whole clip, the 2.4 seconds of the first row would end at about 40
        // %.
        QVERIFY2(converted.percents.last() >= 95, qPrintable(QString::number(converted.percents.last())));
        // A row can complete and still carry a note in errorText; an encoded trim has nothing to
        // note.
        QVERIFY(converted.row.errorText.isEmpty());
    }

    // A copied stream starts at the keyframe at or before the start (2 s), and the row says so.
    void aCopiedTrimStartsAtAKeyframeAndSaysSo()
    {
        QTemporaryDir output;
        // This preset copies the streams, and a copied stream can only begin where a keyframe lets
        // decoding start.
        Configuration c = presetChoices("Remux to MKV", output.path());
        c.jobOptions.trimStart = "2.6";
        c.jobOptions.trimEnd = "4";
        const ConvertedRow converted = convertOne(c, clip);
        QCOMPARE(converted.row.rowState, RowState::Completed);
        // The note stands in errorText although the row is completed, so this field alone does not
        // mean failure.
        QVERIFY2(converted.row.errorText.contains("keyframe at or before the start (2.6 s)"),
                 qPrintable(converted.row.errorText));
        QVERIFY(converted.output.durationMicroseconds);
        // The span asked for is 4 - 2.6 = 1.4 seconds, but copying starts at 2 and gives about 2
        // seconds. The bound of 1.52 seconds is three frames above the span, more than rounding
        // would explain.
        QVERIFY2(*converted.output.durationMicroseconds > 1400000 + 3 * frameMicroseconds,
                 qPrintable(QString::number(*converted.output.durationMicroseconds)));
    }

    void refusesWhatCannotBeBeforeTheRun_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("crop");
        QTest::addColumn<QString>("refusal");

        QTest::newRow("start past the end") << "" << "9" << "" << ""
                                            << "The start (9 s) is not before the file's end (" + clipEnd + " s).";
        // A start exactly at the end is refused as well, because nothing would be left to convert.
        QTest::newRow("start at the end") << "" << clipEnd << "" << ""
                                          << "The start (" + clipEnd + " s) is not before the file's end (" + clipEnd
                + " s).";
        QTest::newRow("end past the end") << "" << "1" << "6.5" << ""
                                          << "The end (6.5 s) is past the file's end (" + clipEnd + " s).";
        // Both times lie within the file; it is their order that is refused.
        QTest::newRow("end before start") << "" << "3" << "2" << "" << "The end (2) is not after the start (3).";
        QTest::newRow("crop no margins") << "" << "" << "" << "10:10"
                                         << "The crop \"10:10\" is neither \"auto\" nor margins in pixels, "
                                            "top:bottom:left:right (\"0:0:140:140\").";
        QTest::newRow("crop of copied video") << "Remux to MKV" << "" << "" << "0:0:8:8"
                                              << "The picture cannot be cropped while the video is copied as it is: "
                                                 "pick a video codec that encodes, or no crop.";
        // Refused with the same words as given margins, and before any search for borders, whose
        // result could not be used.
        QTest::newRow("auto crop of copied video") << "Remux to MKV" << "" << "" << "auto"
                                                   << "The picture cannot be cropped while the video is copied as it "
                                                      "is: pick a video codec that encodes, or no crop.";
    }

    void refusesWhatCannotBeBeforeTheRun()
    {
        QFETCH(QString, preset);
        QTemporaryDir output;
        // An empty preset name stands for the AVI choices, which encode the video and so allow
        // cropping.
        Configuration c = preset.isEmpty() ? aviChoices(output.path(), "", "") : presetChoices(preset, output.path());
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, crop);
        // Filled by position: the fourth to sixth fields are the start, the end and the crop. They
        // are plain texts, so a reordering of JobOptions could still compile and put them in the
        // wrong place. The assignment also replaces the options that a preset had set.
        c.jobOptions = {{}, {}, {}, start, end, crop, {}};
        const ConvertedRow converted = convertOne(c, clip);
        QCOMPARE(converted.row.rowState, RowState::Failed);
        QTEST(converted.row.errorText, "refusal");
        // No progress and an empty output folder together show that the refusal came before the
        // conversion began, not from a run that failed.
        QVERIFY(converted.percents.isEmpty());
        QCOMPARE(QDir(output.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    // Margins are taken off as given; "auto" has the run find the black bars first.
    void cropsThePicture_data()
    {
        QTest::addColumn<QString>("crop");
        QTest::addColumn<QSize>("size");

        // 240 - 40 - 20 is 180 wide and 180 - 30 - 0 is 150 high. Swapping the pairs would give
        // another size.
        QTest::newRow("margins: top, bottom, left, right") << "30:0:40:20" << QSize(180, 150);
        QTest::newRow("the black bars found") << "auto" << QSize(160, 120);
    }

    void cropsThePicture()
    {
        QFETCH(QString, crop);
        QFETCH(QSize, size);

        QTemporaryDir output;
        Configuration c = aviChoices(output.path(), "", "");
        c.jobOptions.crop = crop;
        const ConvertedRow converted = convertOne(c, padded);
        QCOMPARE(converted.row.rowState, RowState::Completed);
        const MediaStream *video = videoOf(converted.output);
        // videoOf gives null for an output without video, so this comes before the pointer is
        // used.
        QVERIFY(video);
        QCOMPARE(QSize(video->width, video->height), size);
    }

    // The bars are found at every point.
    void findsTheBlackBorders()
    {
        const ConversionRow source = probedRow("padded.mkv", padded);
        // The area is given as width, height, x and y, the order in which cropdetect reports it.
        const std::optional<PictureArea> area = detectPictureArea(padded, source.media.durationMicroseconds);
        QCOMPARE(area, std::optional(PictureArea {160, 120, 40, 30}));
    }

    void aStoppedDetectionFindsNothing()
    {
        // Stopped before it starts, so no search can finish first. The clip has borders to find,
        // so nullopt can only come from the stop.
        std::stop_source stop;
        stop.request_stop();
        QCOMPARE(detectPictureArea(padded, 3 * microsecondsPerSecond, stop.get_token()), std::nullopt);
    }

    // Several reports are joined into the smallest area that covers them. In the row with two
    // points, 100x80 at 60,50 reaches from 60 to 160 across and from 50 to 130 down; 160x100 at
    // 40,30 reaches from 40 to 200 and from 30 to 130 and contains it, so the second is the
    // result.
    void unitesTheReportedAreas_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<std::optional<PictureArea>>("area");

        QTest::newRow("one frame") << QByteArray("[Parsed_cropdetect_0] x1:40 x2:199 w:160 h:120 x:40 y:30 "
                                                 "pts:0 t:0.0 crop=160:120:40:30\n")
                                   << std::optional(PictureArea {160, 120, 40, 30});
        // A dark scene at one point leaves more border than another point shows.
        QTest::newRow("two points") << QByteArray("crop=100:80:60:50\r\ncrop=160:100:40:30\n")
                                    << std::optional(PictureArea {160, 100, 40, 30});
        // cropdetect gives negative sizes for a frame that is black throughout. Such a report has
        // to be dropped before the areas are joined, as it describes no picture.
        QTest::newRow("a black frame counts for nothing")
            << QByteArray("crop=-240:-176:240:176\ncrop=160:120:40:30\n") << std::optional(PictureArea {160, 120, 40, 30});
        // Without any report the result is nullopt and not an empty area, so "nothing found"
        // cannot be taken for a crop.
        QTest::newRow("no report") << QByteArray("Output #0, null, to 'pipe:':\n") << std::optional<PictureArea>();
    }

    void unitesTheReportedAreas()
    {
        QFETCH(QByteArray, output);
        QTEST(reportedPictureArea(output), "area");
    }

    // The sample is 10 seconds around the middle of the trimmed span, or the whole span if that is
    // shorter.
    void takesThePreviewFromTheMiddle_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<MaybeTime>("duration");
        QTest::addColumn<qint64>("sampleStart");
        QTest::addColumn<qint64>("sampleEnd");

        const qint64 s = microsecondsPerSecond;
        // The middle of 60 seconds is 30, and 5 seconds to either side give 25 to 35.
        QTest::newRow("whole file") << "" << "" << MaybeTime(60 * s) << 25 * s << 35 * s;
        QTest::newRow("shorter file") << "" << "" << MaybeTime(6 * s) << qint64(0) << 6 * s;
        // The middle is that of the span and not of the file: between 100 and 200 it is 150, which
        // gives 145 to 155.
        QTest::newRow("trimmed span") << "100" << "200" << MaybeTime(600 * s) << 145 * s << 155 * s;
        QTest::newRow("short span") << "1" << "5" << MaybeTime(600 * s) << 1 * s << 5 * s;
        // Without an end the span runs to the file's end: the middle of 40 and 60 is 50, so 45 to
        // 55.
        QTest::newRow("start to the file's end") << "40" << "" << MaybeTime(60 * s) << 45 * s << 55 * s;
        // With neither an end nor a duration there is no middle, so the sample is the first 10
        // seconds from the start.
        QTest::newRow("unknown duration") << "3" << "" << MaybeTime() << 3 * s << 13 * s;
    }

    void takesThePreviewFromTheMiddle()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(MaybeTime, duration);
        QFETCH(qint64, sampleStart);
        QFETCH(qint64, sampleEnd);
        // The start and the end are the fourth and fifth fields, filled by position.
        const JobOptions options {{}, {}, {}, start, end, {}, {}};
        QCOMPARE(previewSpan(options, duration), std::optional(TimeSpan {sampleStart, sampleEnd}));
    }
};

// The scheduler's signals and QSignalSpy::wait need an event loop, which the core application made
// here provides without a display.
QTEST_GUILESS_MAIN(TrimCropTest)
#include "tst_trim_crop.moc"
