// The pieces of a job of several runs: what loudnorm's measurement says, the bitrate a
// target size leaves the video, and one bar over all runs.

#include "engine/passes/LoudnessPass.h"
#include "engine/conversion/StagedProgress.h"
#include "engine/passes/TargetSize.h"

#include <QTest>

// Makes the optional known to Qt's type system for use as a test column. The macro specialises a
// Qt template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<LoudnessMeasurement>)

namespace {

// The layout loudnorm prints with its JSON format: the values are quoted strings, and a bracketed
// line comes before the brace. The block also holds output values, which the measurement leaves
// out.
const QByteArray measurementBlock = "[Parsed_loudnorm_0 @ 0x5580] \n{\n\t\"input_i\" : \"-27.61\",\n"
                                    "\t\"input_tp\" : \"-4.47\",\n\t\"input_lra\" : \"18.06\",\n"
                                    "\t\"input_thresh\" : \"-39.20\",\n\t\"output_i\" : \"-16.58\",\n"
                                    "\t\"normalization_type\" : \"dynamic\",\n\t\"target_offset\" : \"0.58\"\n}\n";

// Records what reaches the row.
struct RecordingHost : ConversionHost
{
    // Keeps the reports in order, so the last entry is the newest. The other two calls are left
    // empty because the tests look at progress alone.
    void showProgress(RowTicket, const ConversionProgress &progress) override { shown << progress; }
    void finishRow(RowTicket, const ConversionOutcome &) override { }
    void workerEnded(RowTicket) override { }

    QList<ConversionProgress> shown;
};

} // namespace

class PassStepsTest : public QObject
{
    Q_OBJECT

private slots:
    void readsTheMeasurement_data()
    {
        QTest::addColumn<QByteArray>("printed");
        QTest::addColumn<std::optional<LoudnessMeasurement>>("measured");

        // ffmpeg ends its progress lines with a carriage return, so the block does not start on a
        // fresh line. The expected value holds the flag for silence, then the loudness, true peak,
        // range, threshold and offset as printed.
        QTest::newRow("after progress lines")
            << "size=N/A time=00:00:08.00 bitrate=N/A speed=90x\r" + measurementBlock
            << std::optional(LoudnessMeasurement {false, "-27.61", "-4.47", "18.06", "-39.20", "0.58"});
        // Silence is decided before the fields are checked: the range, threshold and offset are
        // absent here, yet the result is a measurement with the flag set and not a refusal.
        QTest::newRow("silence") << QByteArray("{\"input_i\" : \"-inf\", \"input_tp\" : \"-inf\"}")
                                 << std::optional(LoudnessMeasurement {true, {}, {}, {}, {}, {}});
        QTest::newRow("a field missing") << QByteArray(measurementBlock).replace("\"input_lra\"", "\"lra\"")
                                         << std::optional<LoudnessMeasurement>();
        // The value is replaced, not the key, so finding the fields is not enough; their text must
        // also be a number.
        QTest::newRow("a field not a number") << QByteArray(measurementBlock).replace("-4.47", "loud")
                                              << std::optional<LoudnessMeasurement>();
        QTest::newRow("no block") << QByteArray("Conversion failed!\n") << std::optional<LoudnessMeasurement>();
        // The first 80 bytes end before the closing brace.
        QTest::newRow("block cut short") << measurementBlock.first(80) << std::optional<LoudnessMeasurement>();
    }

    void readsTheMeasurement()
    {
        QFETCH(QByteArray, printed);
        QFETCH(std::optional<LoudnessMeasurement>, measured);

        QCOMPARE(readLoudnessMeasurement(printed), measured);
    }

    // A steady tone measures a range of 0, which loudnorm would take as no measurement.
    void theSecondPassCanApplyOneGain()
    {
        const LoudnessTarget target {-16, -1.5};
        // loudnorm applies one linear gain only if the target range is not narrower than the
        // measured one. The range asked for is therefore the larger of 7 and the measurement: 0.00
        // gives 7.00, and 18.06 below stays 18.06. The measured 0.00 itself is passed on as 0.01.
        QCOMPARE(loudnormFilter(target, {false, "-40.05", "-39.99", "0.00", "-50.05", "-0.04"}),
                 "loudnorm=I=-16.00:TP=-1.50:LRA=7.00:measured_I=-40.05:measured_TP=-39.99:measured_LRA=0.01:"
                 "measured_thresh=-50.05:offset=-0.04:linear=true:print_format=summary");
        // A range wider than loudnorm's usual one is asked for as it is.
        QVERIFY(loudnormFilter(target, {false, "-27.61", "-4.47", "18.06", "-39.20", "0.58"}).contains(":LRA=18.06:"));
        // Even with linear=true loudnorm may fall back to dynamic mode. The summary that the
        // filter above asks for is where this can be seen after the run.
        QVERIFY(normalisedDynamically("Normalization Type:   Dynamic\nTarget Offset: +0.6 LU\n"));
        QVERIFY(!normalisedDynamically("Normalization Type:   Linear\nTarget Offset: +0.6 LU\n"));
    }

    void targetSizeLeavesTheVideoItsShare_data()
    {
        QTest::addColumn<qint64>("targetBytes");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<qint64>("audioBits");
        QTest::addColumn<qint64>("videoBits"); // 0: refused
        QTest::addColumn<QString>("refusal");

        // 8,000,000 bytes over 60 seconds are 1,066,666 bit/s. The row without audio gets
        // 1,043,200, so 176,000 bytes of the file are kept back; the 128,000 of the audio then
        // come off in full, which leaves 915,200.
        QTest::newRow("8 MB, a minute, 128 kbit/s audio") << qint64(8'000'000) << 60.0 << qint64(128'000)
                                                           << qint64(915'200) << "";
        QTest::newRow("no audio") << qint64(8'000'000) << 60.0 << qint64(0) << qint64(1'043'200) << "";
        // 160,000 bit/s over 60 seconds make 1,200,000 bytes, more than the whole target.
        QTest::newRow("audio alone too large") << qint64(1'000'000) << 60.0 << qint64(160'000) << qint64(0)
                                               << "The target of 1 MB cannot be met: the audio alone takes 1.2 MB.";
        // 2,000,000 bytes over 600 seconds are 26,666 bit/s even before anything is kept back,
        // already below the floor of 32,000.
        QTest::newRow("video below the floor")
            << qint64(2'000'000) << 600.0 << qint64(0) << qint64(0)
            << "The target of 2 MB cannot be met: the video would get 25 kbit/s, and it needs at least 32 kbit/s.";
        // A length of 0 stands for unknown and has to be refused before it is used as a divisor.
        QTest::newRow("unknown duration") << qint64(8'000'000) << 0.0 << qint64(0) << qint64(0)
                                          << "A target size needs the length of the source, which its file does not tell.";
    }

    void targetSizeLeavesTheVideoItsShare()
    {
        QFETCH(qint64, targetBytes);
        QFETCH(double, seconds);
        QFETCH(qint64, audioBits);
        QFETCH(qint64, videoBits);
        QFETCH(QString, refusal);

        // A refusal comes with a rate of 0, and a usable rate with an empty refusal, so a caller
        // can test either.
        const TargetBitrate bitrate = videoBitrateForTarget(targetBytes, seconds, audioBits);
        QCOMPARE(bitrate.videoBitsPerSecond, videoBits);
        QCOMPARE(bitrate.refusal, refusal);
    }

    // The arguments are the last bitrate, the target size and the size reached. 1,000,000 times
    // 5.0 / 5.5 is 909,090, and 97 % of that is 881,818.
    void aSecondTryAimsBelowTheExcess()
    {
        // 10 % over: the bitrate drops by the excess and 3 % more.
        QCOMPARE(loweredVideoBitrate(1'000'000, 5'000'000, 5'500'000), qint64(881'818));
    }

    // Stages of weight 0.3, 0.6 and 1 over a 100-second source: a stage's half-way point
    // is the whole's share before it plus half its own.
    void oneBarCoversEveryRun()
    {
        RecordingHost host;
        // The total weight of 1.9 is the sum of the three stages and must be given up front, as
        // the first percentage already depends on it.
        StagedProgress progress(host, 100, 1.9);
        const auto halfWay = [&] {
            progress.showProgress({}, ConversionProgress {0, 50, PaceSample {1.0, 50.0}});
            return host.shown.last();
        };
        // Half of 0.3 is 0.15, and 0.15 / 1.9 is 7.9 %. Percentages are cut down and not rounded,
        // hence 7.
        progress.beginStage(0.3);
        QCOMPARE(halfWay().percent, 7);
        // A new stage counts the one before it as complete, although only its half was reported:
        // (0.3 + 0.3) / 1.9 is 31.6 %.
        progress.beginStage(0.6);
        QCOMPARE(halfWay().percent, 31);
        progress.beginStage(1.0);
        const ConversionProgress last = halfWay();
        QCOMPARE(last.percent, 73);
        QVERIFY(last.pace);
        // The pace is scaled to the whole as well: 1.4 / 1.9 of 100 seconds is 73.7. It keeps its
        // fraction, so it rounds to 74 while the percentage shows 73.
        QCOMPARE(qRound(last.pace->doneSeconds), 74);
        // A second try makes the whole larger: the bar steps back rather than overflow.
        progress.addWeight(1.0);
        // The total is now 2.9. The three earlier stages count in full, so half of the new one
        // gives (1.9 + 0.5) / 2.9, or 82.8 %.
        progress.beginStage(1.0);
        QCOMPARE(halfWay().percent, 82);
    }
};

QTEST_GUILESS_MAIN(PassStepsTest)
#include "tst_pass_steps.moc"
