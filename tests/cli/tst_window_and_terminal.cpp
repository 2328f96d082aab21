// The window and tavrinmc-cli, given the same choices, compose the same command: the
// window's option panel picked as the user does, the built terminal program asked for
// its dry run with the same choices named on its command line.

#include "PanelChoice.h"
#include "WindowUnderTest.h"
#include "catalogue/ChannelChoices.h"
#include "catalogue/CodecLookup.h"
#include "catalogue/OutputFormats.h"
#include "cli/ShellQuoting.h"
#include "engine/command/CommandLineBuilder.h"
#include "engine/command/CommandRendering.h"
#include "engine/conversion/ConversionStart.h"
#include "engine/converter/ConverterAdaptation.h"
#include "job/PanelJob.h"
#include "ui/FormatListPositions.h"
#include "ui/OptionPanel.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A choice as a row of the table: the format, the mode, and the codec positions picked
// after the format (none: as the panel preselects), the channels likewise.
struct Choice
{
    // A view, not a copy: the rows of the table point it at string literals, which outlive every
    // use.
    QStringView formatKey = {};
    bool showAll = false;
    // A position counts in the list that the format and the mode give, so the same number can mean
    // another codec under showAll.
    std::optional<int> videoPosition = {};
    std::optional<int> audioPosition = {};
    std::optional<int> channelsPosition = {};
};

// Turns the positions into the labels the terminal program takes. A position left empty adds no
// option, so the program's own preselection is compared with the panel's.
QStringList terminalArguments(const Choice &choice, int formatIndex)
{
    QStringList arguments {QStringLiteral("--no-config"), QStringLiteral("--dry-run"), QStringLiteral("--format"),
                           formatListText(formatIndex).toString()};
    // The mode is named either way, so the result does not hang on the program's default.
    arguments << (choice.showAll ? QStringLiteral("--show-all") : QStringLiteral("--no-show-all"));
    if (choice.videoPosition)
        arguments << QStringLiteral("--video-codec")
                  << codecLabel(StreamKind::Video, formatIndex, choice.showAll, *choice.videoPosition).toString();
    if (choice.audioPosition)
        arguments << QStringLiteral("--audio-codec")
                  << codecLabel(StreamKind::Audio, formatIndex, choice.showAll, *choice.audioPosition).toString();
    if (choice.channelsPosition)
        arguments << QStringLiteral("--channels")
                  << channelChoices[std::size_t(*choice.channelsPosition)].label.toString();
    return arguments;
}

// Calls the panel's handlers in the order of a user's picks: mode, format, codecs, channels. The
// codec positions are only meaningful once the mode and the format are set, as terminalArguments
// looks up their labels with both.
void pickInWindow(WindowUnderTest &w, const Choice &choice, int formatIndex)
{
    OptionPanel &panel = w.window().optionPanel();
    // The handler stands for a click, so it is called only when the mode has to change.
    if (choice.showAll != isShowAllOn(w.configuration()))
        panel.onShowAllClicked(choice.showAll);
    // The list has its own order of positions, so the index into the formats is translated first.
    panel.onFormatPicked(formatListPosition(formatIndex));
    if (choice.videoPosition)
        panel.onVideoCodecPicked(*choice.videoPosition);
    if (choice.audioPosition)
        panel.onAudioCodecPicked(*choice.audioPosition);
    if (choice.channelsPosition)
        panel.onChannelsPicked(*choice.channelsPosition);
}

} // namespace

// QTest carries a column's values through Qt's meta-type system, which has to know Choice. The
// macro specialises a template of the global namespace, so it stands outside the unnamed one.
Q_DECLARE_METATYPE(Choice)

class WindowAndTerminalTest : public QObject
{
    Q_OBJECT

private:
    // Holds the clip, serves as the output folder on both sides and keeps the terminal program's
    // configuration; it is deleted with the test object.
    QTemporaryDir work;
    QString clip;

private slots:
    void initTestCase()
    {
        QVERIFY(work.isValid());
        // The blank in the name makes the comparison cover quoted paths too.
        clip = makeTestClip(work.path(), QStringLiteral("a clip.mov"), 1);
        QVERIFY(!clip.isEmpty());
    }

    void composeTheSameCommand_data()
    {
        QTest::addColumn<Choice>("choice");
        QTest::newRow("3GP as preselected") << Choice {u"3gp"};
        QTest::newRow("MP3 as preselected") << Choice {u"mp3"};
        QTest::newRow("AVI, second codecs, mono") << Choice {u"avi", false, 2, 2, 2};
        QTest::newRow("MKV, HEVC and Opus") << Choice {u"mkv", false, 2, 2};
        QTest::newRow("WebM as preselected") << Choice {u"webm"};
        // The empty braces leave both codecs as preselected while the channels are still picked.
        QTest::newRow("MP4 AV1, stereo") << Choice {u"mp4-av1", false, {}, {}, 3};
        QTest::newRow("Opus, no audio") << Choice {u"opus", false, {}, {}, 1};
        QTest::newRow("MKV copying") << Choice {u"mkv-copy"};
        QTest::newRow("whole lists, MP4 with defaults") << Choice {u"mp4", true, 0, 0};
        QTest::newRow("whole lists, MKV with picked codecs") << Choice {u"mkv", true, 3, 5};
        QTest::newRow("GIF as preselected") << Choice {u"gif"};
    }

    void composeTheSameCommand()
    {
        QFETCH(Choice, choice);
        // An unknown key gives an empty optional; the check below ends the test before it is
        // dereferenced.
        const std::optional<int> formatIndex = findFormatByKey(choice.formatKey);
        QVERIFY(formatIndex);

        WindowUnderTest w;
        w.start();
        pickInWindow(w, choice, *formatIndex);
        // The window's configuration supplies the choices, while source and folder are set by
        // hand. They must equal the clip and the -o folder given to the terminal program, or the
        // paths in the two commands differ.
        Job job = jobFromConfiguration(w.configuration());
        job.sourcePath = clip;
        job.outputFolder = work.path();
        // As a run of the window prepares the row's conversion.
        const PreparedConversion prepared = prepareConversion(job, probedRow("a clip.mov", clip), installedCapabilities());
        QVERIFY2(prepared.refusal.isEmpty(), qPrintable(prepared.refusal));
        const FittedCommand conversion = planWritingInto(prepared.plan, prepared.composedOutputPath()).conversion;
        const QStringList windowArguments = renderCommand(conversion.composed, conversion.fitted).arguments;

        QProcess terminal;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Points the program at a configuration folder inside the test's own, away from the
        // user's.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), work.path() + QStringLiteral("/config"));
        terminal.setProcessEnvironment(environment);
        terminal.start(QStringLiteral(CLI_TOOL), terminalArguments(choice, *formatIndex)
                                                     << QStringLiteral("-o") << work.path() << clip);
        // Also false when the program could not be started, so a missing build fails here.
        QVERIFY(terminal.waitForFinished(60000));
        // Without trimming, the line break at the end of the output would make the endsWith below
        // fail.
        const QString printed = QString::fromUtf8(terminal.readAllStandardOutput()).trimmed();
        QVERIFY2(terminal.exitCode() == 0, terminal.readAllStandardError().constData());
        // The line begins with the ffmpeg the terminal program found.
        QStringList windowWords;
        // Both sides are compared as shell text, so each word is quoted with the function from
        // cli/ShellQuoting.h.
        for (const QString &argument : windowArguments)
            windowWords << shellQuoted(argument);
        // The output path is no argument: the shell opens it as descriptor 3. The blank in front
        // makes the match begin at a whole word, right after the program's path.
        const QString windowLine =
            u' ' + windowWords.join(u' ') + QStringLiteral(" 3>") + shellQuoted(prepared.composedOutputPath());
        QVERIFY2(printed.endsWith(windowLine), qPrintable(printed + u'\n' + windowLine));
    }
};

// The window needs a GUI application object, which QTEST_MAIN creates and QTEST_GUILESS_MAIN does
// not.
QTEST_MAIN(WindowAndTerminalTest)
#include "tst_window_and_terminal.moc"
