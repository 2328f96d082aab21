// Jobs of several runs of the real ffmpeg: loudness brought to a target in two passes,
// and a video aimed at a target size in two passes, retried once when over.

#include "engine/batch/JobScheduler.h"
#include "job/Preset.h"
#include "list/ConversionList.h"
#include "list/FileProbe.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

constexpr int runTimeout = 300000;

Job builtinJob(const QString &name)
{
    for (const Preset &preset : builtinPresetList()) {
        if (preset.name == name)
            return preset.job;
    }
    return {};
}

// What ffmpeg's ebur128 says of a file: its integrated loudness and its true peak.
struct Loudness
{
    double integrated = NAN;
    double truePeak = NAN;
};

Loudness measuredLoudness(const QString &path)
{
    QProcess ffmpeg;
    ffmpeg.start(realConverterPath(), {"-nostats", "-hide_banner", "-i", path, "-af", "ebur128=peak=true", "-f", "null", "-"});
    if (!ffmpeg.waitForFinished(60000))
        return {};
    const QString said = QString::fromUtf8(ffmpeg.readAllStandardError());
    const QString summary = said.mid(said.lastIndexOf("Summary:"));
    const auto number = [&](const QString &pattern) {
        const QRegularExpressionMatch match = QRegularExpression(pattern).match(summary);
        return match.hasMatch() ? match.captured(1).toDouble() : NAN;
    };
    return {number(R"(I:\s+(-?[0-9.]+) LUFS)"), number(R"(True peak:\s+Peak:\s+(-?[0-9.]+) dBFS)")};
}

// A stereo tone at 48 kHz of about the given integrated loudness: made once at a known
// amplitude, measured, and made again at the amplitude that lands on the level.
QString makeTone(const QString &folder, const QString &name, double lufs)
{
    const QString path = QDir(folder).filePath(name);
    const auto tone = [&](double amplitude) {
        return runRealConverter({"-f", "lavfi", "-i",
                          QStringLiteral("aevalsrc=%1*sin(2*PI*997*t):s=48000:d=8").arg(amplitude), "-ac", "2", path});
    };
    const double probeAmplitude = 0.1;
    if (!tone(probeAmplitude))
        return {};
    const double level = measuredLoudness(path).integrated;
    if (!tone(probeAmplitude * std::pow(10.0, (lufs - level) / 20.0)))
        return {};
    return path;
}

// Converts rows, each with a job of its own, into one folder, two at a time.
struct PlannedRun
{
    explicit PlannedRun(const QString &outputFolder)
    {
        configuration.outputFolder = outputFolder;
        configuration.processLimit = 2;
    }

    void add(const QString &source, Job job)
    {
        ConversionRow row = probedRow(QFileInfo(source).fileName(), source);
        job.outputFolder = configuration.outputFolder;
        row.ownJob = job;
        files.appendRow(row);
    }

    bool run()
    {
        scheduler.startRun();
        return QTest::qWaitFor([this] { return !scheduler.isRunActive(); }, runTimeout);
    }

    const ConversionRow &row(int at) const { return files.rows().at(at); }

    Configuration configuration;
    ConversionList files;
    JobScheduler scheduler {files, configuration, installedCapabilities()};
};

} // namespace

class PlannedConversionsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir media;
    QString quietTone;
    QString loudTone;
    QString longClip;

private slots:
    void initTestCase()
    {
        QVERIFY(media.isValid());
        quietTone = makeTone(media.path(), "quiet.wav", -40);
        loudTone = makeTone(media.path(), "loud.wav", -10);
        QVERIFY(!quietTone.isEmpty() && !loudTone.isEmpty());
        QVERIFY(std::abs(measuredLoudness(quietTone).integrated + 40) < 0.5);
        QVERIFY(std::abs(measuredLoudness(loudTone).integrated + 10) < 0.5);
        // A minute of 720p and sound that do not compress to nothing: a target size has to
        // bite, and the audio must take the bitrate it is given.
        longClip = media.filePath("long.mp4");
        QVERIFY(runRealConverter({"-f", "lavfi", "-i", "testsrc2=s=1280x720:r=10:d=60,noise=alls=12:allf=t", "-f", "lavfi",
                           "-i", "anoisesrc=d=60:c=pink:a=0.2", "-c:v", "libx264", "-preset", "ultrafast", "-crf", "20", "-c:a",
                           "aac", "-shortest", longClip}));
    }

    // Each source ends within 1 LU of the target, its true peak at or below the ceiling,
    // at the source's sample rate.
    void loudnessLandsOnTheTarget_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("ceiling");

        QTest::newRow("-40 LUFS to podcasts") << "quiet.wav" << -16.0 << -1.0;
        QTest::newRow("-10 LUFS to podcasts") << "loud.wav" << -16.0 << -1.0;
        QTest::newRow("-40 LUFS to broadcast") << "quiet.wav" << -23.0 << -2.0;
        QTest::newRow("-10 LUFS to streaming, a low ceiling") << "loud.wav" << -14.0 << -6.0;
    }

    void loudnessLandsOnTheTarget()
    {
        QFETCH(QString, source);
        QFETCH(double, target);
        QFETCH(double, ceiling);

        QTemporaryDir output;
        PlannedRun run(output.path());
        Job job = builtinJob("Music (MP3 V0)");
        job.options.loudness = LoudnessTarget {target, ceiling};
        run.add(media.filePath(source), job);
        QVERIFY(run.run());

        QCOMPARE(run.row(0).rowState, RowState::Completed);
        const Loudness result = measuredLoudness(run.row(0).outputPath);
        QVERIFY2(std::abs(result.integrated - target) <= 1.0, qPrintable(QString::number(result.integrated)));
        QVERIFY2(result.truePeak <= ceiling, qPrintable(QString::number(result.truePeak)));
        const MediaRecord converted = probedRow("out", run.row(0).outputPath).media;
        QCOMPARE(converted.streams.at(0).sampleRate, 48000);
    }

    void loudnessIsRefusedWithCopiedAudio()
    {
        QTemporaryDir output;
        PlannedRun run(output.path());
        Job job = builtinJob("Extract Audio");
        job.options.loudness = LoudnessTarget {};
        run.add(quietTone, job);
        QVERIFY(run.run());

        QCOMPARE(run.row(0).rowState, RowState::Failed);
        QVERIFY2(run.row(0).errorText.startsWith("Loudness normalisation changes the audio"),
                 qPrintable(run.row(0).errorText));
        QCOMPARE(QDir(output.path()).entryList(QDir::Files), QStringList());
    }

    // Two targets at once, and one of a trimmed span: each output between 90 % and 100 %
    // of its target, each job's passes with statistics of their own, gone once the run is
    // over.
    void targetSizesAreMet()
    {
        QTemporaryDir output;
        QTemporaryDir scripts;
        const QString log = scripts.filePath("arguments.log");
        const QString recorder = writeStandIn(
            scripts.path(), "ffmpeg.sh",
            QStringLiteral("echo \"$*\" >> '%1'\nexec '%2' \"$@\"\n").arg(log, realConverterPath()).toUtf8());
        const EnvironmentOverride program("TAVRINMC_FFMPEG", recorder);

        PlannedRun run(output.path());
        const QList<qint64> targets {2'000'000, 5'000'000, 1'500'000};
        for (qint64 target : targets) {
            Job job = builtinJob("Web Video (MP4 H.264)");
            job.options.targetSizeBytes = target;
            if (target == targets.last()) {
                job.options.trimStart = "0:10";
                job.options.trimEnd = "0:40";
            }
            const QString copy = media.filePath(QStringLiteral("long-%1.mp4").arg(target));
            QVERIFY(QFile::exists(copy) || QFile::copy(longClip, copy));
            run.add(copy, job);
        }
        QVERIFY(run.run());

        for (int at = 0; at < targets.size(); ++at) {
            QCOMPARE(run.row(at).rowState, RowState::Completed);
            const qint64 size = QFileInfo(run.row(at).outputPath).size();
            QVERIFY2(size <= targets[at] && size >= targets[at] * 9 / 10,
                     qPrintable(QStringLiteral("%1 bytes for %2").arg(size).arg(targets[at])));
        }
        QSet<QString> statistics;
        const QRegularExpression passLog(R"(-passlogfile (\S+))");
        int passes = 0;
        for (const QString &line : QString::fromUtf8(fileBytes(log)).split('\n', Qt::SkipEmptyParts)) {
            if (!line.contains("-pass "))
                continue; // what the program asks of ffmpeg beside the conversions
            const QRegularExpressionMatch match = passLog.match(line);
            QVERIFY2(match.hasMatch(), qPrintable(line));
            statistics << match.captured(1);
            ++passes;
        }
        QVERIFY(passes >= 2 * targets.size()); // a second try adds a second pass again
        QCOMPARE(statistics.size(), targets.size());
        for (const QString &prefix : statistics)
            QVERIFY(!QFileInfo::exists(QFileInfo(prefix).path()));
    }

    void aTargetBelowTheAudioIsRefusedBeforeEncoding()
    {
        QTemporaryDir output;
        PlannedRun run(output.path());
        Job job = builtinJob("Web Video (MP4 H.264)");
        job.options.targetSizeBytes = 1'000'000; // the minute of 160 kbit/s audio takes 1.2 MB
        run.add(longClip, job);
        QVERIFY(run.run());

        QCOMPARE(run.row(0).rowState, RowState::Failed);
        QCOMPARE(run.row(0).errorText, "The target of 1 MB cannot be met: the audio alone takes 1.2 MB.");
        QCOMPARE(QDir(output.path()).entryList(QDir::Files), QStringList());
    }
};

QTEST_GUILESS_MAIN(PlannedConversionsTest)
#include "tst_planned_conversions.moc"
