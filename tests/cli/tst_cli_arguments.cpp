// Invocations of tavrinmc-cli read against the real catalogue and the installed ffmpeg:
// each good one composes the command line that the same picks in the window compose,
// each bad one is a usage error that names the option or value at fault.

#include "TestSupport.h"
#include "cli/CliChoices.h"
#include "cli/CliOptions.h"
#include "engine/command/CommandLineBuilder.h"
#include "engine/command/CommandRendering.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The stored choices: the first start's, or AVI with its preselection and a folder.
Configuration storedChoices(const QString &name, const QString &folder)
{
    // Any name but "avi" gives a default-built Configuration; the rows write "defaults" for that.
    // The 320 and 240 come back as "-s 320x240" in rows that leave the stored size alone.
    return name == u"avi" ? aviChoices(folder, "320", "240") : Configuration {};
}

// "{out}" stands for the output folder.
struct Outcome
{
    // readInvocation fills one of the two texts and leaves the other empty, so a test can check
    // both the result and the absence of its opposite.
    QString commandText;
    QString usageError;
};

// Takes one invocation through the same stages in order: parse, merge with the stored choices,
// build, render. The first stage that reports a usage error ends it, and no command is composed
// from a half-read request.
Outcome readInvocation(const QString &stored, const QStringList &arguments, const QString &folder)
{
    // The folder is put in front of each row's arguments, so the rows need not name an output that
    // differs from run to run.
    const ParsedArguments parsed = parseArguments(QStringList {"-o", folder} + arguments);
    if (!parsed.usageError.isEmpty())
        return {{}, parsed.usageError};
    // The capabilities come from the ffmpeg installed on the machine, so rows about missing
    // encoders depend on that build.
    const ChosenConfiguration chosen =
        chooseConfiguration(parsed.request, storedChoices(stored, folder), installedCapabilities());
    if (!chosen.usageError.isEmpty())
        return {{}, chosen.usageError};
    // The input path is fixed, which makes every output "clip" plus the chosen format's extension.
    const QString text = renderCommand(buildCommandLine(chosen.configuration, "/in/clip.mov")).text;
    // The temporary folder has a new name on each run; swapping it for the marker keeps the
    // expected texts constant. A copy is made because replace changes the string it is called on.
    return {QString(text).replace(folder, "{out}"), {}};
}

} // namespace

class CliArgumentsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the table for a slot by its name plus _data, so the two must be renamed
    // together.
    void composesTheWindowsCommandLine_data();
    void composesTheWindowsCommandLine();
    void refusesWithTheBadOptionNamed_data();
    void refusesWithTheBadOptionNamed();
    void filesAreTakenWhole();
};

void CliArgumentsTest::composesTheWindowsCommandLine_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("commandText");

    // The part that each expected command shares: program, input and the overwrite switch.
    const QString prefix = "ffmpeg.exe -i \"/in/clip.mov\" -y ";
    // With nothing given, the stored format and codecs apply, but an audio codec that this ffmpeg
    // cannot write is replaced instead of refused. Asking for the same codec by option is an
    // error, as the refusal table shows.
    QTest::newRow("first start: AMR NB gives way to AAC")
        << "defaults" << QStringList {} << prefix + "-f 3gp -vcodec h263 -s 176x144 -r 15 -b 144000 -acodec libfaac -ab 56000 -ac 2 -ar 22050 \"{out}/clip.3gp\"";
    // Bitrates are chosen in thousands and written in full, so 800 becomes "-b 800000".
    QTest::newRow("format by its argument") << "defaults" << QStringList {"-f", "avi"} << prefix + "-f avi -vcodec mpeg4 -vtag XVID -r 25 -b 800000 -acodec libmp3lame -ab 128000 -ac 2 -ar 44100 \"{out}/clip.avi\"";
    QTest::newRow("format by its name, any case")
        << "defaults" << QStringList {"--format", "mp3 (mpeg audio layer 3)"} << prefix + "-f mp3 -acodec libmp3lame -ab 128000 -ac 2 -ar 44100 \"{out}/clip.mp3\"";
    QTest::newRow("format by its list entry") << "defaults" << QStringList {"--format=AVI (.avi)"} << prefix + "-f avi -vcodec mpeg4 -vtag XVID -r 25 -b 800000 -acodec libmp3lame -ab 128000 -ac 2 -ar 44100 \"{out}/clip.avi\"";
    QTest::newRow("format by its short name") << "defaults" << QStringList {"-f", "mkv"} << prefix + "-f matroska -map 0:V? -map 0:a? -map 0:s? -map 0:t? -scodec copy -vcodec libx264 -preset faster -crf 23 -acodec aac -ab 160000 \"{out}/clip.mkv\"";
    // The blank is inside one list element, as it would be after quoting in a shell; the whole
    // text names the format.
    QTest::newRow("format argument with a blank") << "defaults" << QStringList {"-f", "ogg -vn"} << prefix + "-f ogg -vn -acodec vorbis -aq 48 -ac 2 -ar 44100 \"{out}/clip.ogg\"";
    QTest::newRow("codec by label with a quality level")
        << "defaults" << QStringList {"-f", "MKV", "--video-codec", "h.265/hevc", "--quality", "24"} << prefix + "-f matroska -map 0:V? -map 0:a? -map 0:s? -map 0:t? -scodec copy -vcodec libx265 -preset faster -crf 24 -acodec aac -ab 160000 \"{out}/clip.mkv\"";
    // The upper end of the range is itself allowed: 51 passes here, while 51.5 and 99 are refused
    // below.
    QTest::newRow("quality at the end of x264's range")
        << "defaults" << QStringList {"-f", "MKV", "--quality", "51"} << prefix + "-f matroska -map 0:V? -map 0:a? -map 0:s? -map 0:t? -scodec copy -vcodec libx264 -preset faster -crf 51 -acodec aac -ab 160000 \"{out}/clip.mkv\"";
    // A bitrate written as "crf 21.5" is taken as a quality level, so the command carries -crf and
    // no video bitrate.
    QTest::newRow("quality level as video bitrate")
        << "defaults" << QStringList {"-f", "MKV", "--video-bitrate", "crf 21.5"} << prefix + "-f matroska -map 0:V? -map 0:a? -map 0:s? -map 0:t? -scodec copy -vcodec libx264 -preset faster -crf 21.5 -acodec aac -ab 160000 \"{out}/clip.mkv\"";
    QTest::newRow("every audio value")
        << "defaults"
        << QStringList {"-f", "MKV", "--audio-codec", "OPUS", "--audio-bitrate", "96", "--channels", "mono",
                        "--sample-rate", "48000"}
        << prefix + "-f matroska -map 0:V? -map 0:a? -map 0:s? -map 0:t? -scodec copy -vcodec libx264 -preset faster -crf 23 -acodec libopus -ab 96000 -ac 1 -ar 48000 \"{out}/clip.mkv\"";
    QTest::newRow("size and frame rate") << "defaults"
                                         << QStringList {"-f", "avi", "--size", "320x240", "--frame-rate", "12.5"}
                                         << prefix + "-f avi -vcodec mpeg4 -vtag XVID -s 320x240 -r 12.5 -b 800000 -acodec libmp3lame -ab 128000 -ac 2 -ar 44100 \"{out}/clip.avi\"";
    // An empty value counts as given: it clears the stored 320x240 and -s disappears. Leaving the
    // option out would keep the stored size.
    QTest::newRow("the source's size instead of the stored one") << "avi" << QStringList {"--size", ""} << prefix + "-f avi -vcodec mpeg4 -vtag XVID -r 25 -b 800000 -acodec libmp3lame -ab 128000 -ac 2 -ar 44100 \"{out}/clip.avi\"";
    // The choice labelled "No Audio" is accepted with a hyphen and puts -an where -ac would stand.
    QTest::newRow("no audio") << "defaults" << QStringList {"-f", "avi", "--channels", "no-audio"} << prefix + "-f avi -vcodec mpeg4 -vtag XVID -r 25 -b 800000 -acodec libmp3lame -ab 128000 -an -ar 44100 \"{out}/clip.avi\"";
    // With the codec set to Default, the command has no video options at all, not even the stored
    // size, frame rate or bitrate; the audio part is unchanged.
    QTest::newRow("codec Default keeps the values")
        << "avi" << QStringList {"--video-codec", "default"} << prefix + "-f avi -acodec libmp3lame -ab 128000 -ac 2 -ar 44100 \"{out}/clip.avi\"";
    // One option replaces one value: just the audio bitrate moves to 64000, and the stored size
    // stays.
    QTest::newRow("stored choices stay where not given")
        << "avi" << QStringList {"--audio-bitrate", "64"} << prefix + "-f avi -vcodec mpeg4 -vtag XVID -s 320x240 -r 25 -b 800000 -acodec libmp3lame -ab 64000 -ac 2 -ar 44100 \"{out}/clip.avi\"";
    // FFV1 is reached through the whole lists. Here the command carries no size, rate or bitrate
    // and no audio options.
    QTest::newRow("whole lists") << "avi" << QStringList {"--show-all", "--video-codec", "FFV1"} << prefix + "-f avi -vcodec ffv1 \"{out}/clip.avi\"";
}

void CliArgumentsTest::composesTheWindowsCommandLine()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, arguments);
    QFETCH(QString, commandText);
    QTemporaryDir folder;
    // Without a real folder the marker could not be put in place, so the test stops here. The
    // folder is removed when the slot ends.
    QVERIFY(folder.isValid());
    const Outcome outcome = readInvocation(stored, arguments, folder.path());
    // Compared first, so that a refused invocation shows its message instead of a mismatch with an
    // empty command.
    QCOMPARE(outcome.usageError, QString());
    QCOMPARE(outcome.commandText, commandText);
}

// The expected texts are fragments of the message, long enough to show the option or value at
// fault; the rest of the wording may change.
void CliArgumentsTest::refusesWithTheBadOptionNamed_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("usageError");

    QTest::newRow("unknown option") << QStringList {"--bogus"} << "unknown option '--bogus'";
    QTest::newRow("missing value") << QStringList {"a.mov", "--format"} << "option '--format' needs a value";
    QTest::newRow("value to a switch") << QStringList {"--json=yes"} << "option '--json' takes no value";
    QTest::newRow("unknown format") << QStringList {"-f", "nosuch"} << "unknown format 'nosuch' for --format";
    // AV1 is a known codec, but not in AVI's list, and the message names the format that was
    // searched.
    QTest::newRow("codec of another format")
        << QStringList {"-f", "avi", "--video-codec", "AV1"} << "unknown codec 'AV1' for --video-codec in AVI (.avi)";
    // The catalogue knows this format, so the name is accepted and the refusal comes from what the
    // installed ffmpeg can write.
    QTest::newRow("format this ffmpeg cannot write") << QStringList {"-f", "ffm"} << "FFM (.ffm) cannot be converted to";
    QTest::newRow("codec this ffmpeg cannot write")
        << QStringList {"-f", "3gp", "--audio-codec", "amr nb"} << "--audio-codec 'amr nb' cannot be used";
    QTest::newRow("size without x") << QStringList {"--size", "320*240"} << "invalid value '320*240' for --size";
    QTest::newRow("blank in a value") << QStringList {"--frame-rate", "1 5"} << "invalid value '1 5' for --frame-rate";
    QTest::newRow("control character") << QStringList {"--video-bitrate", "12\t"} << "for --video-bitrate";
    QTest::newRow("longer than the box")
        << QStringList {"--audio-bitrate", "12345678901234567890"} << "for --audio-bitrate";
    // MPEG4 is AVI's preselected codec here, so --quality is judged against a codec that the user
    // never named.
    QTest::newRow("quality for a codec without levels")
        << QStringList {"-f", "avi", "--quality", "23"} << "--quality: the video codec 'MPEG4' takes no quality level";
    QTest::newRow("quality not a number") << QStringList {"-f", "mkv", "--quality", "high"} << "invalid value 'high' for --quality";
    // Each encoder's own range of levels, named.
    QTest::newRow("quality beyond x264's range")
        << QStringList {"-f", "mkv", "--quality", "99"}
        << "invalid value '99' for --quality: the video codec 'H.264' takes 0 to 51";
    QTest::newRow("quality beyond x265's range")
        << QStringList {"-f", "mkv", "--video-codec", "H.265/HEVC", "--quality", "51.5"}
        << "invalid value '51.5' for --quality: the video codec 'H.265/HEVC' takes 0 to 51";
    QTest::newRow("quality beyond VP9's range")
        << QStringList {"-f", "webm", "--video-codec", "VP9", "--quality", "64"}
        << "invalid value '64' for --quality: the video codec 'VP9' takes 0 to 63";
    // Opening the whole lists widens the choice of codecs but does not lift the check of the
    // level.
    QTest::newRow("quality beyond the range in the whole lists")
        << QStringList {"-f", "mkv", "--show-all", "--video-codec", "AV1", "--quality", "70"}
        << "invalid value '70' for --quality: the video codec 'AV1' takes 0 to 63";
    // "-n" is ffmpeg's "never overwrite"; a dry run is asked for by its long name alone.
    QTest::newRow("-n is no dry run") << QStringList {"-n", "a.mov"} << "unknown option '-n'";
    // A format argument that several formats share names none of them.
    QTest::newRow("a format argument of several formats")
        << QStringList {"-f", "mp4 -movflags +faststart"}
        << "ambiguous --format: 'mp4 -movflags +faststart' names 3 formats: 'MP4 H.265/HEVC', 'MP4 AV1', 'MP4 H.264'; "
           "give one by its name";
    QTest::newRow("matroska: video or sound") << QStringList {"-f", "matroska"}
                                              << "'MKV (Matroska Video)', 'MKA (Matroska Audio)'";
    QTest::newRow("quality and bitrate")
        << QStringList {"-f", "mkv", "--quality", "23", "--video-bitrate", "900"} << "cannot be given together";
    // The allowed range is 1 to 64, and this row and the next test the values directly outside it.
    QTest::newRow("no processes") << QStringList {"-j", "0"} << "invalid value '0' for --jobs (1 to 64)";
    QTest::newRow("too many processes") << QStringList {"--jobs", "65"} << "invalid value '65' for --jobs";
    QTest::newRow("channels unknown") << QStringList {"--channels", "quad"} << "invalid value 'quad' for --channels";
    QTest::newRow("both list modes") << QStringList {"--show-all", "--no-show-all"} << "cannot be given together";
}

void CliArgumentsTest::refusesWithTheBadOptionNamed()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, usageError);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const Outcome outcome = readInvocation("defaults", arguments, folder.path());
    // Looks for the fragment anywhere in the message and prints the full message when it is
    // absent.
    QVERIFY2(outcome.usageError.contains(usageError), qPrintable(outcome.usageError));
    // A refusal must not come with a command that a caller could run by mistake.
    QCOMPARE(outcome.commandText, QString());
}

// Files and options may be mixed, and file arguments keep their order and exact text, blanks and
// prefixes such as "concat:" included. A lone "-" is a file too.
void CliArgumentsTest::filesAreTakenWhole()
{
    const ParsedArguments parsed =
        parseArguments({"a b.mov", "-f", "avi", "concat:x.mov", "-", "--", "-j", "--format=x", "http:y"});
    QCOMPARE(parsed.usageError, QString());
    // After "--" nothing is read as an option, so "-j" and "--format=x" end up among the files.
    QCOMPARE(parsed.request.files, QStringList({"a b.mov", "concat:x.mov", "-", "-j", "--format=x", "http:y"}));
    // The format is still the "avi" given before "--"; the later "--format=x" has not replaced it.
    QCOMPARE(parsed.request.value(CliOption::Format), std::optional<QString>("avi"));
}

QTEST_GUILESS_MAIN(CliArgumentsTest)
#include "tst_cli_arguments.moc"
