// The hardware encoders' trials: the real ones on this machine, which has no device, and
// a stand-in ffmpeg whose trials pass, to see the verdicts kept and tried again.

#include "TestSupport.h"
#include "catalogue/CodecLookup.h"
#include "engine/converter/HardwareTrialCache.h"
#include "engine/converter/HardwareTrials.h"
#include "engine/converter/SoftwareFallback.h"
#include "job/Job.h"
#include "job/PanelJob.h"
#include "settings/Configuration.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A stand-in whose trials pass, counting them in the log; everything else the real ffmpeg does.
QByteArray passingTrialsScript(const QString &log)
{
    // A trial is recognised by "lavfi" anywhere in its arguments. It adds one line to the log,
    // prints the progress of one encoded frame and exits, so no device is touched. Other calls,
    // such as the listings of encoders and muxers, are handed to the real ffmpeg by exec with
    // their arguments unchanged. Both paths go into a single arg call, so a placeholder inside the
    // first path is not filled by the second.
    return QStringLiteral("case \"$*\" in\n"
                          "  *lavfi*) echo trial >> '%1'; echo frame=1; echo progress=end; exit 0;;\n"
                          "esac\n"
                          "exec '%2' \"$@\"\n")
        .arg(log, realConverterPath())
        .toUtf8();
}

int lineCount(const QString &path)
{
    return int(fileBytes(path).count('\n'));
}

} // namespace

class HardwareTrialsTest : public QObject
{
    Q_OBJECT

private slots:
    // Positions are indexes into the codec list of a format. A softwarePosition of -1 means that
    // no fallback is expected.
    void softwareFallbackTakesTheSameCodecAtTheSameRank_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("bitrate");
        QTest::addColumn<int>("softwarePosition");
        QTest::addColumn<QString>("softwareBitrate");

        // Indexes into the catalogue's formats. They and the positions below follow the
        // catalogue's order, so an entry inserted before them there means new numbers here.
        constexpr int mp4 = 19, mkv = 51, webm = 52, mp4Hevc = 53;
        // The level is carried over by its rank, not by its number: CRF 25 is the middle level of
        // the hardware entry, and the middle level of the software entry is CRF 23.
        QTest::newRow("MKV H.264 VAAPI, the middle level") << mkv << 6 << "CRF 25" << 1 << "CRF 23";
        QTest::newRow("MKV HEVC NVENC, the last level") << mkv << 11 << "CRF 31" << 2 << "CRF 31";
        // The two encoders count quality on different scales, so copying the number 80 would be
        // meaningless; the level at the same rank is CRF 24.
        QTest::newRow("MKV VP9 VAAPI, a quality index") << mkv << 15 << "CRF 80" << 4 << "CRF 24";
        // "crf 21.5" is not one of the listed levels and so has no rank. The result is the
        // software entry's own CRF 23 instead.
        QTest::newRow("a typed level becomes the encoder's own") << mkv << 8 << "crf 21.5" << 1 << "CRF 23";
        // A plain bitrate means the same to either encoder and passes through unchanged.
        QTest::newRow("a bitrate stays") << mkv << 9 << "2000" << 2 << "2000";
        QTest::newRow("WebM AV1 Quick Sync") << webm << 6 << "CRF 20" << 2 << "CRF 25";
        QTest::newRow("MP4 HEVC NVENC, tagged as the software entry") << mp4Hevc << 4 << "CRF 28" << 1 << "CRF 31";
        // With no list of levels on the software side there is no rank to map to, so CRF 28 is
        // kept as it is.
        QTest::newRow("MP4 H.264 Quick Sync, whose software entry has no levels")
            << mp4 << 7 << "CRF 28" << 3 << "CRF 28";
        // Position 1 is the software entry that the first row falls back to. Asked about itself,
        // it gives no job.
        QTest::newRow("a software entry has none") << mkv << 1 << "CRF 23" << -1 << QString();
    }

    void softwareFallbackTakesTheSameCodecAtTheSameRank()
    {
        QFETCH(int, format);
        QFETCH(int, position);
        QFETCH(QString, bitrate);
        QFETCH(int, softwarePosition);
        QFETCH(QString, softwareBitrate);

        Configuration hardware;
        hardware.formatIndex = format;
        hardware.videoCodecIndex = position;
        hardware.videoBitrate = bitrate;
        // The indexes are first resolved into a job, since the fallback works on jobs and not on
        // the panel's configuration.
        const std::optional<Job> software = softwareJob(jobFromConfiguration(hardware));
        QCOMPARE(software.has_value(), softwarePosition >= 0);
        if (!software)
            return;
        // The job holds a codec entry and no index, so the expected position is turned into its
        // label for the comparison.
        QCOMPARE(software->video->codec.label, codecLabel(StreamKind::Video, format, false, softwarePosition).toString());
        QCOMPARE(software->video->bitrate, softwareBitrate);
    }

    void trialOutputs_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("reason");

        QTest::newRow("encoded") << QByteArray("frame=1\nfps=0.0\nprogress=end\n") << true << QString();
        // Two messages are printed and the first is the reason. The bracketed prefix with its
        // address is cut off; the address changes from run to run, which would make equal failures
        // look different.
        QTest::newRow("the speaker's name goes")
            << QByteArray("[h264_nvenc @ 0x563a30354540] Cannot load libcuda.so.1\nError initializing output "
                          "stream 0:0 -- Error while opening encoder\n")
            << false << "Cannot load libcuda.so.1";
        // A counted frame and "progress=end" are not enough to pass: a message between them makes
        // the trial fail.
        QTest::newRow("an error after the frame")
            << QByteArray("frame=1\n[vp9_vaapi @ 0x1] Failed to upload frame\nprogress=end\n") << false
            << "Failed to upload frame";
        QTest::newRow("a message without a speaker")
            << QByteArray("Device creation failed: -22.\n") << false << "Device creation failed: -22.";
        QTest::newRow("ended at the deadline, silent")
            << QByteArray() << false << "No frame was encoded within 5 seconds";
        // Progress lines are not messages, so they do not become the reason. The text is the same
        // as for a silent run.
        QTest::newRow("progress that never ended")
            << QByteArray("frame=0\nprogress=continue\n") << false << "No frame was encoded within 5 seconds";
    }

    void trialOutputs()
    {
        QFETCH(QByteArray, output);
        QFETCH(bool, passed);
        QFETCH(QString, reason);
        QCOMPARE(trialPassed(output), passed);
        // The reason is asked for only after a failure; the empty one in the passing row is never
        // compared.
        if (!passed)
            QCOMPARE(trialFailureReason(output), reason);
    }

    // Each listed hardware encoder fails here, with what ffmpeg said about it.
    void realTrialsOnThisMachine()
    {
        // The reasons expected below hold only where no device can answer, so a machine with a
        // render node or an NVIDIA driver skips the test.
        if (!renderNodes().isEmpty() || QFile::exists("/dev/nvidiactl"))
            QSKIP("this machine has a video device");
        QTemporaryDir cache;
        // Set before the first question to the converter, so that verdicts are neither read from
        // nor written to the user's own cache.
        const EnvironmentOverride cacheHome("XDG_CACHE_HOME", cache.path());
        const EnvironmentOverride converter("TAVRINMC_FFMPEG", realConverterPath());

        const QStringList tried = hardwareEncodersToTry(installedCapabilities());
        QVERIFY(tried.contains("h264_vaapi") && tried.contains("hevc_nvenc") && tried.contains("h264_qsv"));
        const HardwareVerdicts verdicts = hardwareVerdicts(installedCapabilities());
        // Each encoder tried must have a verdict, also one that failed; the loop below would
        // otherwise compare against a default value.
        QCOMPARE(QStringList(verdicts.keys()).size(), tried.size());
        // Keyed by the end of the encoder's name. An encoder with another ending only has to fail,
        // whatever its reason.
        const QList<std::pair<QString, QString>> reasons {
            {"_vaapi", "No render device (/dev/dri/renderD*) on this machine"},
            {"_nvenc", "Cannot load libcuda.so.1"},
            {"_qsv", "Error initializing an internal MFX session: unsupported (-3)"},
        };
        for (const QString &encoder : tried) {
            const HardwareVerdict verdict = verdicts.value(encoder);
            QVERIFY2(!verdict.works, qPrintable(encoder));
            for (const auto &[suffix, reason] : reasons) {
                if (encoder.endsWith(suffix))
                    QCOMPARE(verdict.reason, reason);
            }
        }
        QVERIFY(QFile::exists(cache.filePath("TavrinMC/hardware-encoders.json")));
    }

    void keptVerdictsAreUsedUntilTheConverterChanges()
    {
        QTemporaryDir folder;
        const QString log = folder.filePath("trials.log");
        const QString standIn = writeStandIn(folder.path(), "ffmpeg", passingTrialsScript(log));
        // The folder "cache" is not created here, so keeping the verdicts has to create it.
        const EnvironmentOverride cacheHome("XDG_CACHE_HOME", folder.filePath("cache"));
        const EnvironmentOverride converter("TAVRINMC_FFMPEG", standIn);
        const QStringList tried = hardwareEncodersToTry(installedCapabilities());

        // keptHardwareVerdicts only reads what an earlier run kept, while hardwareVerdicts runs
        // the trials when nothing usable is kept.
        QCOMPARE(keptHardwareVerdicts(installedCapabilities()), std::nullopt);
        const HardwareVerdicts first = hardwareVerdicts(installedCapabilities());
        // VAAPI encoders are not run without a render node. With ten encoders to try, three of
        // them VAAPI, the log has seven lines on a machine without a node and ten on one with a
        // node.
        QCOMPARE(lineCount(log), tried.size() - tried.filter("_vaapi").size() * (renderNodes().isEmpty() ? 1 : 0));
        QVERIFY(first.value("h264_nvenc").works);

        // A second start tries nothing.
        const int triedOnce = lineCount(log);
        QCOMPARE(keptHardwareVerdicts(installedCapabilities()), first);
        QCOMPARE(hardwareVerdicts(installedCapabilities()), first);
        // An unchanged count shows that both answers above came from the cache and not from new
        // trials that happened to agree.
        QCOMPARE(lineCount(log), triedOnce);

        // Another ffmpeg in its place is tried again.
        QFile script(standIn);
        // The added line is a shell comment: the file changes but its behaviour does not. The kept
        // verdicts must be dropped, and the new trials must end in the same verdicts. Closing the
        // file puts the line on disk before the next question.
        QVERIFY(script.open(QIODevice::Append));
        script.write("# replaced\n");
        script.close();
        QCOMPARE(keptHardwareVerdicts(installedCapabilities()), std::nullopt);
        QCOMPARE(hardwareVerdicts(installedCapabilities()), first);
        // The second round tries as many encoders as the first, so the log doubles.
        QCOMPARE(lineCount(log), 2 * triedOnce);
    }

    void keptVerdictsOfAnotherSettingAreNotUsed()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("kept.json");
        const HardwareTrialSetting setting {"ffmpeg\n1\n2", {"/dev/dri/renderD128"}};
        // A verdict holds whether the encoder works, the device it worked with and the reason of a
        // failure. One of each kind goes through the file.
        const HardwareVerdicts verdicts {{"h264_vaapi", {true, "/dev/dri/renderD128", {}}},
                                         {"h264_nvenc", {false, {}, "Cannot load libcuda.so.1"}}};
        const QStringList encoders {"h264_nvenc", "h264_vaapi"};
        QVERIFY(writeHardwareCache(path, setting, verdicts));
        QCOMPARE(readHardwareCache(path, setting, encoders), verdicts);
        // The file is used only if the converter text, the render nodes and the list of encoders
        // all match. Each of these three calls changes one of them, and each time the whole file
        // is refused, not just a part.
        QCOMPARE(readHardwareCache(path, {"ffmpeg\n1\n3", setting.renderNodes}, encoders), std::nullopt);
        QCOMPARE(readHardwareCache(path, {setting.converter, {}}, encoders), std::nullopt);
        QCOMPARE(readHardwareCache(path, setting, {"h264_nvenc"}), std::nullopt);
    }

    void hostileKeptFilesAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("content");
        const QByteArray head = "{\"converter\": \"ffmpeg\\n1\\n2\", \"renderNodes\": [\"/dev/dri/renderD128\"], \"verdicts\": ";
        QTest::newRow("not JSON") << QByteArray("\x01\xff[[[");
        QTest::newRow("an array") << QByteArray("[1, 2, 3]");
        // The opening part names the same converter and render node as the test asks with, so this
        // complete object is refused for its verdicts alone.
        QTest::newRow("verdicts not an object") << head + "7}";
        QTest::newRow("works not a flag") << head + "{\"h264_vaapi\": {\"works\": \"yes\", \"device\": \"\", \"reason\": \"\"}}";
        QTest::newRow("a device it was not found with")
            << head + "{\"h264_vaapi\": {\"works\": true, \"device\": \"/etc/passwd\", \"reason\": \"\"}}";
        QTest::newRow("a failed encoder with a device")
            << head + "{\"h264_vaapi\": {\"works\": false, \"device\": \"/dev/dri/renderD128\", \"reason\": \"x\"}}";
        // Well formed and with the right setting; the 5000 characters of the reason are the only
        // thing out of bounds.
        QTest::newRow("a reason too long")
            << head + "{\"h264_vaapi\": {\"works\": false, \"device\": \"\", \"reason\": \"" + QByteArray(5000, 'r') + "\"}}}";
        QTest::newRow("too large") << QByteArray(1024 * 1024, ' ');
    }

    void hostileKeptFilesAreIgnored()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir folder;
        const QString path = folder.filePath("kept.json");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // A refused file gives nullopt, the same answer as no match, so a caller can simply run
        // the trials again.
        QCOMPARE(readHardwareCache(path, {"ffmpeg\n1\n2", {"/dev/dri/renderD128"}}, {"h264_vaapi"}), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(HardwareTrialsTest)
#include "tst_hardware_trials.moc"
