// Every format's preselection and every codec entry of the catalogue, chosen in the
// option panel as a user would and converted from a short clip with the installed ffmpeg
// (Debian 12's 5.1) the way a conversion run does it: the builder's line, fitted to the
// converter, run by a conversion worker. Each converts into a file that ffmpeg reads back
// with a duration, or ends "Error" with the reason; catalogue_conversions.txt says which.

#include "ConversionBatch.h"
#include "PanelChoice.h"
#include "TestSupport.h"
#include "WindowUnderTest.h"

#include "catalogue/OutputFormats.h"
#include "platform/ChildRunner.h"
#include "engine/command/CommandLineBuilder.h"
#include "engine/command/CommandRendering.h"
#include "engine/converter/ConverterAdaptation.h"
#include "list/MediaProbe.h"
#include "media/ProbeHelper.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <QMap>

namespace {

// One line of the table: a format, which of its choices, and how that choice ends.
struct Entry
{
    int format = 0;
    QString choice; // "preselection", "video N" or "audio N" (a position in the codec list)
    QString label;  // the codec's label; for a preselection "video label + audio label"
    // "converts", "refused" (before any child starts), "fails" (ffmpeg's own verdict) or
    // "unreadable" (completed, but nothing ffmpeg can read back)
    QString outcome;
    QString reason; // the error text of a refusal
};

// What became of an entry.
struct Result
{
    QString label;
    bool refused = false;
    ConversionOutcome outcome;
    double secondsReadBack = 0; // of the output file, as ffmpeg reads it back
};

QList<Entry> readTable(const QString &path)
{
    QList<Entry> entries;
    for (const QStringList &fields : readTableRows(path, 4)) {
        const QString &outcome = fields[3];
        const qsizetype colon = outcome.indexOf(u':');
        entries.append({fields[0].toInt(), fields[1], fields[2], colon < 0 ? outcome : outcome.first(colon),
                        colon < 0 ? QString() : outcome.sliced(colon + 1).trimmed()});
    }
    return entries;
}

double clockSeconds(const QRegularExpressionMatch &match)
{
    return match.captured(1).toInt() * 3600 + match.captured(2).toInt() * 60 + match.captured(3).toDouble();
}

// How long ffmpeg finds the file to play: the duration its header gives, or for a bare
// stream without one the time reached when ffmpeg copies it through. Files without a
// header of their own are described to ffmpeg as the format wrote them.
double secondsReadBack(const Configuration &c, const QString &path)
{
    const QString muxer = outputFormats[std::size_t(c.formatIndex)].formatArgument.toString();
    QStringList arguments {"-hide_banner", "-nostdin"};
    if (muxer == u"rawvideo") {
        const bool sized = !c.frameWidth.isEmpty() && !c.frameHeight.isEmpty();
        arguments << "-f" << muxer << "-video_size" << (sized ? c.frameWidth + 'x' + c.frameHeight : "64x48");
    } else if (c.formatIndex >= 43) {
        arguments << "-f" << muxer; // raw PCM
    }
    arguments << "-i" << path << "-c" << "copy" << "-f" << "null" << "-";
    const QString printed = QString::fromUtf8(runCapturedChild(realConverterPath(), arguments, probeCaptureCapacity));

    static const QRegularExpression duration(R"(Duration: (\d+):(\d+):(\d+\.\d+))");
    static const QRegularExpression reached(R"(time=(\d+):(\d+):(\d+\.\d+))");
    const QRegularExpressionMatch header = duration.match(printed);
    double seconds = header.hasMatch() ? clockSeconds(header) : 0;
    for (const QRegularExpressionMatch &match : reached.globalMatch(printed))
        seconds = std::max(seconds, clockSeconds(match));
    return seconds;
}

} // namespace

class CatalogueConversionsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;
    QList<Entry> entries;
    QList<Result> results;

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        const QString clip = makeTestClip(folder.path(), "clip.avi", 1);
        QVERIFY(!clip.isEmpty());
        const bool clipHasSound = hasAudio(examineMedia(clip));
        QVERIFY(clipHasSound);
        entries = readTable(QStringLiteral(TEST_DATA_DIR "/catalogue_conversions.txt"));
        QVERIFY(!entries.isEmpty());

        // Each entry's line, fitted to the converter; the same line runs once.
        WindowUnderTest w({}, installedCapabilities());
        w.start();
        struct Job
        {
            QList<int> entries;
            Configuration choices;
            ConverterCommand command;
            FittedCommand conversion;
        };
        QList<Job> jobs;
        QMap<QString, int> jobOfLine;
        results.resize(entries.size());
        for (int index = 0; index < entries.size(); ++index) {
            results[index].label = makePanelChoice(w, entries[index].format, entries[index].choice);
            Configuration choices = w.configuration();
            choices.outputFolder = folder.filePath(QString::number(index));
            QVERIFY(QDir().mkpath(choices.outputFolder));
            const StructuredCommand composed = buildCommandLine(choices, clip);
            const ConverterAdaptation fitted = adaptToConverter(composed, installedCapabilities(), clipHasSound);
            if (!fitted.refusal.isEmpty()) {
                results[index].refused = true;
                results[index].outcome = failedConversion(fitted.refusal);
                continue;
            }
            const ConverterCommand command = renderCommand(composed, fitted.command);
            const QString line = command.arguments.first(command.arguments.size() - 1).join(u'\n');
            if (!jobOfLine.contains(line)) {
                jobOfLine.insert(line, int(jobs.size()));
                jobs.append({{}, choices, command, {composed, fitted.command}});
            }
            jobs[jobOfLine.value(line)].entries.append(index);
        }

        QList<FittedCommand> commands;
        for (const Job &job : std::as_const(jobs))
            commands.append(job.conversion);
        convertTwoAtATime(commands, [&](qsizetype at, const ConversionOutcome &outcome) {
            const Job &job = jobs[at];
            const double seconds = outcome.rowState == RowState::Completed
                ? secondsReadBack(job.choices, job.command.outputPath)
                : 0;
            for (int index : job.entries) {
                results[index].outcome = outcome;
                results[index].secondsReadBack = seconds;
            }
        });
    }

    void vorbisGetsTheChosenBitrate_data()
    {
        QTest::addColumn<QString>("kilobits");
        QTest::newRow("64") << "64";
        QTest::newRow("192") << "192";
    }

    // libvorbis would take the line's quality of a quarter of the kbit/s as its highest
    // quality, whatever the bitrate chosen.
    void vorbisGetsTheChosenBitrate()
    {
        QFETCH(QString, kilobits);
        // Noise, which an encoder cannot squeeze below the bitrate it is given.
        const QString noise = folder.filePath("noise.wav");
        runCapturedChild(realConverterPath(),
                         {"-nostdin", "-y", "-f", "lavfi", "-i", "anoisesrc=duration=2:color=pink", "-ac", "2", noise},
                         probeCaptureCapacity);
        QVERIFY(QFile::exists(noise));

        Configuration choices;
        choices.outputFolder = folder.filePath("vorbis " + kilobits);
        QVERIFY(QDir().mkpath(choices.outputFolder));
        choices.formatIndex = 24; // OGG Audio, with VORBIS
        choices.videoCodecIndex = 0;
        choices.audioCodecIndex = 1;
        choices.channelsIndex = 3;
        choices.sampleRate = "44100";
        choices.audioBitrate = kilobits;
        const StructuredCommand composed = buildCommandLine(choices, noise);
        const FittedCommand conversion {composed, adaptToConverter(composed, installedCapabilities(), true).command};
        const ConverterCommand command = renderCommand(conversion.composed, conversion.fitted);
        QCOMPARE(convertTwoAtATime({conversion}).first().rowState, RowState::Completed);

        const double bitsPerSecond = QFileInfo(command.outputPath).size() * 8 / 2.0;
        const double chosen = kilobits.toDouble() * 1000;
        QVERIFY2(bitsPerSecond > 0.6 * chosen && bitsPerSecond < 1.4 * chosen, qPrintable(QString::number(bitsPerSecond)));
    }

    void convertsOrSaysWhy_data()
    {
        QTest::addColumn<int>("index");
        for (int index = 0; index < entries.size(); ++index) {
            const Entry &entry = entries[index];
            const QString tag = QStringLiteral("%1 %2: %3")
                                    .arg(entry.format)
                                    .arg(outputFormats[std::size_t(entry.format)].displayName, entry.choice);
            QTest::newRow(qPrintable(tag)) << index;
        }
    }

    void convertsOrSaysWhy()
    {
        QFETCH(int, index);
        const Entry &entry = entries[index];
        const Result &result = results[index];
        QCOMPARE(result.label, entry.label);
        const QString said = result.outcome.errorText;
        if (entry.outcome == u"converts" || entry.outcome == u"unreadable") {
            QVERIFY2(!result.refused && result.outcome.rowState == RowState::Completed, qPrintable(said));
            const bool readBack = result.secondsReadBack > 0.5;
            QVERIFY2(readBack == (entry.outcome == u"converts"), qPrintable(QString::number(result.secondsReadBack)));
            return;
        }
        QCOMPARE(result.outcome.rowState, RowState::Failed);
        if (entry.outcome == u"refused") {
            QVERIFY2(result.refused, qPrintable(said));
            QCOMPARE(said, entry.reason);
        } else {
            // ffmpeg's last words, which differ with how its output was read.
            QCOMPARE(entry.outcome, QString("fails"));
            QVERIFY2(!result.refused, qPrintable(said));
        }
    }
};

QTEST_MAIN(CatalogueConversionsTest)
#include "tst_catalogue_conversions.moc"
