/*
 * Checks how a Configuration and an input path become one ffmpeg command. Most tests pass
 * buildCommandLine's result through renderCommand and compare the line as text, the argument list
 * and the output path, which have to agree; the naming test reads the output path straight from
 * the builder. The tests are driven by rows, and no converter is started, so the paths need not
 * exist.
 */
#include "engine/command/CommandLineBuilder.h"
#include "engine/command/CommandRendering.h"

#include <QTest>

// Makes Configuration known to Qt's meta-type system, so that a data row can hold a whole one and
// QFETCH can take it out again.
Q_DECLARE_METATYPE(Configuration)

namespace {

// The video fields as the texts a user would type, since the builder does the parsing. An empty
// text means that no value was chosen.
struct VideoChoices
{
    QString width, height, rate, bitrate;
};

// The channel choice is a position in a list and not a count: in the rows below, 1 gives -an, 2
// gives -ac 1, 3 gives -ac 2 and 4 gives -ac 6, while 0 and -1 write nothing.
struct AudioChoices
{
    int channelsIndex;
    QString sampleRate, bitrate;
};

// Fills only the fields that the rows vary and leaves the others at their defaults. The codec
// indexes count within the chosen format's list, so the same number names different codecs in
// different rows.
Configuration choices(int formatIndex, int showAll, int videoCodecIndex, const VideoChoices &video,
                      int audioCodecIndex, const AudioChoices &audio, const QString &outputFolder = "/converted")
{
    Configuration c;
    c.outputFolder = outputFolder;
    c.formatIndex = formatIndex;
    c.showAll = showAll;
    c.videoCodecIndex = videoCodecIndex;
    c.frameWidth = video.width;
    c.frameHeight = video.height;
    c.frameRate = video.rate;
    c.videoBitrate = video.bitrate;
    c.audioCodecIndex = audioCodecIndex;
    c.channelsIndex = audio.channelsIndex;
    c.sampleRate = audio.sampleRate;
    c.audioBitrate = audio.bitrate;
    return c;
}

// Bitrates are in kbit/s: 144 becomes -b 144000 and 12.2 becomes -ab 12200.
const VideoChoices mobileVideo {"176", "144", "15", "144"};
const VideoChoices noVideoChoices {"", "", "", ""};
const AudioChoices amrAudio {2, "8000", "12.2"};
const AudioChoices noAudioChoices {0, "", ""};

// The arguments that a plain split at blanks gives, for lines whose paths hold no blank.
QStringList splitAtBlanks(const QString &text)
{
    // Skipping empty parts matters for the DV row, whose line holds two blanks in a row; otherwise
    // an empty word would appear that the argument list does not have.
    QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    // The first word is the program's name, which the argument list leaves out.
    words.removeFirst();
    for (QString &word : words) {
        // Quotes belong to the text only; the argument list holds the bare path.
        if (word.startsWith(u'"') && word.endsWith(u'"'))
            word = word.sliced(1).chopped(1);
    }
    return words;
}

} // namespace

class CommandLineBuilderTest : public QObject
{
    Q_OBJECT

private slots:
    void composesTheLine_data()
    {
        QTest::addColumn<Configuration>("configuration");
        QTest::addColumn<QString>("inputPath");
        QTest::addColumn<QString>("line");

        QTest::newRow("3GP with its default choices")
            << choices(1, 0, 1, mobileVideo, 1, amrAudio) << "/clips/holiday.avi"
            << "ffmpeg.exe -i \"/clips/holiday.avi\" -y -f 3gp -vcodec h263 -s 176x144 -r 15 -b 144000 "
               "-acodec libamr_nb -ab 12200 -ac 1 -ar 8000 \"/converted/holiday.3gp\"";
        // Index 0 is Default: size, rates and channels are filled in here, yet none of them
        // reaches the line.
        QTest::newRow("both codecs Default write no option whatever the fields hold")
            << choices(8, 0, 0, mobileVideo, 0, {1, "8000", "12.2"}) << "/clips/holiday.mov"
            << "ffmpeg.exe -i \"/clips/holiday.mov\" -y -f avi \"/converted/holiday.avi\"";
        // This encoder gets a quality, a quarter of the bitrate: 128 / 4 = 32. The folder's own
        // final separator must not lead to a double one in the path.
        QTest::newRow("Vorbis quality, folder with its final separator")
            << choices(24, 0, 0, noVideoChoices, 1, {3, "44100", "128"}, "/converted/") << "/music/track.wav"
            << "ffmpeg.exe -i \"/music/track.wav\" -y -f ogg -vn -acodec vorbis -aq 32 -ac 2 -ar 44100 "
               "\"/converted/track.ogg\"";
        // Channel choice 1 adds -an but does not take back the audio codec and bitrate written
        // before it.
        QTest::newRow("direct stream copy and no audio")
            << choices(8, 0, 22, noVideoChoices, 1, {1, "", "128"}) << "/clips/talk.mpg"
            << "ffmpeg.exe -i \"/clips/talk.mpg\" -y -f avi -vcodec copy -acodec libmp3lame -ab 128000 -an "
               "\"/converted/talk.avi\"";
        // Entry 1 of this format's own list has no -vcodec of its own, yet it is not Default: size
        // and rate are still written.
        QTest::newRow("GIF profile codec without argument")
            << choices(14, 0, 1, {"64", "48", "10", ""}, 0, amrAudio) << "/clips/cat.avi"
            << "ffmpeg.exe -i \"/clips/cat.avi\" -y -f gif -pix_fmt rgb24 -loop_output 0 -s 64x48 -r 10 "
               "\"/converted/cat.gif\"";
        // With showAll set the index counts in another list, so 8 gives an explicit -vcodec gif.
        QTest::newRow("GIF through Show all")
            << choices(14, 1, 8, {"64", "48", "10", ""}, 0, amrAudio) << "/clips/cat.avi"
            << "ffmpeg.exe -i \"/clips/cat.avi\" -y -f gif -pix_fmt rgb24 -loop_output 0 -vcodec gif -s 64x48 "
               "-r 10 \"/converted/cat.gif\"";
        // The codec's argument ends in a blank and the path brings its own separator, hence the
        // two blanks before the output. The text has to keep both.
        QTest::newRow("codec argument with a trailing blank")
            << choices(9, 0, 2, noVideoChoices, 0, amrAudio) << "/clips/cam.avi"
            << "ffmpeg.exe -i \"/clips/cam.avi\" -y -f dv -vcodec dvvideo -target pal-dv  \"/converted/cam.dv\"";
        // A width without a height writes no -s at all, while the rate and bitrate beside it stay.
        QTest::newRow("only one side of the frame size")
            << choices(1, 0, 1, {"176", "", "15", "144"}, 1, amrAudio) << "/clips/holiday.avi"
            << "ffmpeg.exe -i \"/clips/holiday.avi\" -y -f 3gp -vcodec h263 -r 15 -b 144000 "
               "-acodec libamr_nb -ab 12200 -ac 1 -ar 8000 \"/converted/holiday.3gp\"";
        // The fraction counts before scaling: 23.85 gives 23850, not 23000. The empty sample rate
        // writes no -ar.
        QTest::newRow("audio bitrate with a fraction")
            << choices(1, 0, 0, noVideoChoices, 1, {1, "", "23.85"}) << "/a.avi"
            << "ffmpeg.exe -i \"/a.avi\" -y -f 3gp -acodec libamr_nb -ab 23850 -an \"/converted/a.3gp\"";
        // The quarter of 7.95 is just under 2 and becomes 1, so the fraction is cut off, not
        // rounded. Channel choice -1, no selection, writes no -ac.
        QTest::newRow("Vorbis quality truncated")
            << choices(24, 0, 0, noVideoChoices, 1, {-1, "", "7.95"}) << "/a.wav"
            << "ffmpeg.exe -i \"/a.wav\" -y -f ogg -vn -acodec vorbis -aq 1 \"/converted/a.ogg\"";
        // The quality rule holds for this codec from the longer list too: 45 / 4 = 11.25 gives 11.
        QTest::newRow("Vorbis through Show all")
            << choices(24, 1, 0, noVideoChoices, 35, {4, "48000", "45"}) << "/a.wav"
            << "ffmpeg.exe -i \"/a.wav\" -y -f ogg -vn -acodec vorbis -aq 11 -ac 6 -ar 48000 \"/converted/a.ogg\"";
        QTest::newRow("stream copy with a typed bitrate")
            << choices(8, 0, 22, {"", "", "", "500"}, 0, amrAudio) << "/a.avi"
            << "ffmpeg.exe -i \"/a.avi\" -y -f avi -vcodec copy -b 500000 \"/converted/a.avi\"";
        // Frame rate and sample rate are copied as text, so "abc" and "fast" show up in the line.
        // Bitrates are turned into numbers, and a text that is no number gives 0.
        QTest::newRow("typed texts go in unchanged")
            << choices(8, 0, 1, {"", "", "abc", "abc"}, 1, {2, "fast", "x"}) << "/a.mkv"
            << "ffmpeg.exe -i \"/a.mkv\" -y -f avi -vcodec mpeg4 -vtag XVID -r abc -b 0 -acodec libmp3lame -ab 0 "
               "-ac 1 -ar fast \"/converted/a.avi\"";
        // A bitrate text that begins with CRF writes -crf in place of -b, and its number is not
        // multiplied by 1000.
        QTest::newRow("a quality level asks for constant quality")
            << choices(51, 0, 1, {"", "", "", "CRF 23"}, 0, amrAudio) << "/a.mov"
            << "ffmpeg.exe -i \"/a.mov\" -y -f matroska -map 0:V? -map 0:a? -map 0:s? -map 0:t? -scodec copy "
               "-vcodec libx264 -preset faster -crf 23 \"/converted/a.mkv\"";
        QTest::newRow("a typed quality level, in any case and with blanks, goes in as typed")
            << choices(51, 0, 2, {"", "", "", " crf 21.5 "}, 0, amrAudio) << "/a.mov"
            << "ffmpeg.exe -i \"/a.mov\" -y -f matroska -map 0:V? -map 0:a? -map 0:s? -map 0:t? -scodec copy "
               "-vcodec libx265 -preset faster -crf 21.5 \"/converted/a.mkv\"";
        // Without a number -crf stands alone, and no empty argument is put in its place.
        QTest::newRow("a level without its number leaves ffmpeg to refuse it")
            << choices(52, 0, 1, {"", "", "", "CRF"}, 0, amrAudio) << "/a.mov"
            << "ffmpeg.exe -i \"/a.mov\" -y -f webm -map 0:V? -map 0:a? -map 0:s? -scodec webvtt "
               "-vcodec libvpx-vp9 -deadline realtime -cpu-used 6 -row-mt 1 -crf \"/converted/a.webm\"";
        // The same field with a plain number still means kbit/s for these codecs: 2500 gives -b
        // 2500000.
        QTest::newRow("a bitrate instead of a level")
            << choices(54, 0, 1, {"1280", "720", "", "2500"}, 0, amrAudio) << "/a.mov"
            << "ffmpeg.exe -i \"/a.mov\" -y -f mp4 -movflags +faststart -map 0:V? -map 0:a? -map 0:s? "
               "-scodec mov_text -vcodec libsvtav1 -preset 10 -s 1280x720 -b 2500000 \"/converted/a.mp4\"";
        // Unlike the encoder named vorbis, libvorbis gets -ab 160000 and not a quality of 40.
        QTest::newRow("libvorbis takes the bitrate itself")
            << choices(52, 0, 0, noVideoChoices, 2, {0, "", "160"}) << "/a.wav"
            << "ffmpeg.exe -i \"/a.wav\" -y -f webm -map 0:V? -map 0:a? -map 0:s? -scodec webvtt "
               "-acodec libvorbis -ab 160000 \"/converted/a.webm\"";
        // Both codec indexes are Default, so the copy options come from the format itself. In
        // ffmpeg's stream specifiers v is all video and V leaves out attached pictures; adding v
        // and then removing V keeps just the cover pictures.
        QTest::newRow("the audio of any source, copied")
            << choices(59, 0, 0, noVideoChoices, 0, noAudioChoices) << "/a.mov"
            << "ffmpeg.exe -i \"/a.mov\" -y -f matroska -acodec copy -map 0:a -map 0:v? -map -0:V -vcodec copy "
               "\"/converted/a.mka\"";
        // 2147484 * 1000 = 2147484000 exceeds the largest 32-bit int, 2147483647; less 2^32
        // (4294967296) it is -2147483296.
        QTest::newRow("video bitrate beyond 32 bits wraps")
            << choices(8, 0, 1, {"", "", "", "2147484"}, 0, amrAudio) << "/a.mkv"
            << "ffmpeg.exe -i \"/a.mkv\" -y -f avi -vcodec mpeg4 -vtag XVID -b -2147483296 \"/converted/a.avi\"";
    }

    void composesTheLine()
    {
        QFETCH(Configuration, configuration);
        QFETCH(QString, inputPath);
        QFETCH(QString, line);

        const ConverterCommand command = renderCommand(buildCommandLine(configuration, inputPath));
        QCOMPARE(command.text, line);
        // Ties the two forms together: a change to the text that does not reach the arguments, or
        // the reverse, fails here.
        QCOMPARE(command.arguments, splitAtBlanks(line));
        QCOMPARE(command.outputPath, splitAtBlanks(line).last());
    }

    // The arguments are a list, so a path needs no escaping there. Each row holds a character that
    // a shell or a split at blanks would treat specially.
    void keepsEachPathOneArgument_data()
    {
        QTest::addColumn<QString>("inputPath");
        QTest::addColumn<QString>("outputFolder");
        QTest::addColumn<QString>("outputPath");

        QTest::newRow("blanks") << "/my clips/a  b.avi" << "/con verted" << "/con verted/a  b.avi";
        QTest::newRow("double quotes") << "/clips/say \"hi\".avi" << "/out\"" << "/out\"/say \"hi\".avi";
        QTest::newRow("leading minus") << "-y.avi" << "/converted" << "/converted/-y.avi";
        QTest::newRow("non-ASCII") << QString::fromUtf8("/clips/Zoë – 映画.avi") << QString::fromUtf8("/vidéos")
                                   << QString::fromUtf8("/vidéos/Zoë – 映画.avi");
        // A final backslash in the folder does not count as a separator, so a slash is still added
        // after it.
        QTest::newRow("backslash") << "/clips/a\\b.avi" << "/out\\" << "/out\\/a\\b.avi";
        QTest::newRow("newline and tab") << "/clips/a\nb\tc.avi" << "/converted" << "/converted/a\nb\tc.avi";
    }

    void keepsEachPathOneArgument()
    {
        QFETCH(QString, inputPath);
        QFETCH(QString, outputFolder);
        QFETCH(QString, outputPath);

        const Configuration configuration = choices(8, 0, 1, {"320", "240", "", ""}, 1, {3, "", ""}, outputFolder);
        const ConverterCommand command = renderCommand(buildCommandLine(configuration, inputPath));
        // Written out by hand because splitAtBlanks would tear apart the paths with blanks.
        const QStringList expected {"-i", inputPath, "-y", "-f", "avi", "-vcodec", "mpeg4", "-vtag", "XVID",
                                    "-s", "320x240", "-acodec", "libmp3lame", "-ac", "2", outputPath};
        QCOMPARE(command.arguments, expected);
        QCOMPARE(command.outputPath, outputPath);
        // The text puts quotes around the path but changes nothing within it, so for a path with
        // quotes of its own the text cannot be split back into arguments.
        QVERIFY(command.text.startsWith("ffmpeg.exe -i \"" + inputPath + "\" -y -f avi"));
        QVERIFY(command.text.endsWith(" \"" + outputPath + "\""));
    }

    void namesTheOutput_data()
    {
        QTest::addColumn<int>("formatIndex");
        QTest::addColumn<QString>("inputPath");
        QTest::addColumn<QString>("outputName");

        QTest::newRow("extension replaced") << 1 << "/clips/holiday.avi" << "holiday.3gp";
        QTest::newRow("full stop only in a folder name") << 1 << "/My.Videos/clip" << "clip.3gp";
        QTest::newRow("only the last full stop counts") << 1 << "/clips/archive.tar.avi" << "archive.tar.3gp";
        // The final full stop counts as an empty extension and is replaced, giving "clip.3gp" and
        // not "clip..3gp".
        QTest::newRow("name ending in a full stop") << 1 << "/clips/clip." << "clip.3gp";
        QTest::newRow("name without folder") << 1 << "clip" << "clip.3gp";
        QTest::newRow("backslash is part of the name") << 1 << "/clips/a\\b.avi" << "a\\b.3gp";
        // A full stop at the start of the name begins no extension; otherwise nothing would be
        // left before ".avi".
        QTest::newRow("a hidden file keeps its name") << 8 << "/clips/.hidden" << ".hidden.avi";
        QTest::newRow("a hidden file with an extension") << 8 << "/clips/.hidden.mov" << ".hidden.avi";
        QTest::newRow("other format") << 18 << "/music/song.wav" << "song.mp3";
    }

    // Whether the name is free is not the builder's question (OutputFile.h).
    void namesTheOutput()
    {
        QFETCH(int, formatIndex);
        QFETCH(QString, inputPath);
        QFETCH(QString, outputName);

        Configuration configuration = choices(formatIndex, 0, 0, noVideoChoices, 0, noAudioChoices, "/converted");
        QCOMPARE(buildCommandLine(configuration, inputPath).outputPath, "/converted/" + outputName);
        // The folder with and without its final separator has to give the same path.
        configuration.outputFolder = "/converted/";
        QCOMPARE(buildCommandLine(configuration, inputPath).outputPath, "/converted/" + outputName);
    }

    void holdsLinesToTheirCapacity_data()
    {
        QTest::addColumn<int>("folderLength");
        QTest::addColumn<bool>("fits");

        // "ffmpeg.exe -i \"/a.avi\" -y -f avi \"" + folder + "/a.avi\"" is 41 characters
        // besides the folder.
        QTest::newRow("longest that fits") << 2047 - 41 << true;
        // 2007 characters of folder and 41 others make 2048, one over the longest line that fits,
        // 2047.
        QTest::newRow("one character more") << 2048 - 41 << false;
    }

    void holdsLinesToTheirCapacity()
    {
        QFETCH(int, folderLength);
        QFETCH(bool, fits);

        // The leading slash counts towards the length, hence one letter fewer.
        const QString folder = "/" + QString(folderLength - 1, u'f');
        const ConverterCommand command =
            renderCommand(buildCommandLine(choices(8, 0, 0, noVideoChoices, 0, noAudioChoices, folder), "/a.avi"));
        QCOMPARE(fitsCommandLine(command), fits);
    }
};

// No window is needed, so the test runs without a GUI application. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(CommandLineBuilderTest)
#include "tst_command_line_builder.moc"
