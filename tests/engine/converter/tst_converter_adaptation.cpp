/*
 * Checks how a composed ffmpeg command is fitted to the build that is to run it, working on tables
 * of encoders and muxers given as text, so no converter is started here. parseCapabilities() turns
 * those tables into the capabilities of several builds, and the small builders below compose
 * commands. adaptToConverter() then either returns a command rewritten for the build, compared
 * argument by argument, or gives a refusal text. The last test puts the same kind of question to
 * codecRefusal(), which judges one codec entry of the option panel by its position.
 */
#include "engine/command/CommandRendering.h"
#include "engine/converter/ConverterAdaptation.h"

#include "DebianGifMuxerHelp.h"

#include <QTest>

namespace {

// Excerpts of ffmpeg 5.1's tables as Debian 12 builds it, in the layout ffmpeg prints.
const QByteArray debianEncoders = R"( ------
 V....D mpeg4                MPEG-4 part 2
 V..... h263                 H.263 / H.263-1996
 V....D libx264              libx264 H.264 / AVC / MPEG-4 AVC / MPEG-4 part 10 (codec h264)
 A..... aac                  AAC (Advanced Audio Coding)
 A....D libmp3lame           libmp3lame MP3 (MPEG audio layer 3) (codec mp3)
 A....D pcm_s16le            PCM signed 16-bit little-endian
 A....D pcm_s24be            PCM signed 24-bit big-endian
 A....D pcm_s24le            PCM signed 24-bit little-endian
 A....D pcm_s32le            PCM signed 32-bit little-endian
 A....D pcm_alaw             PCM A-law / G.711 A-law
 A..X.. sonic                Sonic
 A..X.. vorbis               Vorbis
 A....D libvorbis            libvorbis (codec vorbis)
)";

// The E in the second column marks what the build can write. There is no "ffm" row, and the
// refusals for that format depend on its absence.
const QByteArray debianMuxers = R"( --
  E 3g2             3GP2 (3GPP2 file format)
  E 3gp             3GP (3GPP file format)
 DE aiff            Audio IFF
 DE amr             3GPP AMR
 DE avi             AVI (Audio Video Interleaved)
  E gif             CompuServe Graphics Interchange Format (GIF)
  E mov             QuickTime / MOV
  E mp4             MP4 (MPEG-4 Part 14)
 DE ogg             Ogg
  E psp             PSP MP4 (MPEG-4 Part 14)
 DE wav             WAV / WAVE (Waveform Audio)
)";

// The reference build of most cases: it has aac and libvorbis, but neither AMR encoder nor
// libfaac. Adding such a row to the tables would turn several expected refusals into successes.
ConverterCapabilities debian()
{
    return parseCapabilities(debianEncoders, debianMuxers, debianGifMuxerHelp);
}

// Debian's build with the AMR libraries that other distributions link.
ConverterCapabilities withAmr()
{
    // The encoder table ends with a line break, so the two appended rows start on lines of their
    // own and parse like the others.
    return parseCapabilities(
        debianEncoders
            + " A..... libopencore_amrnb    OpenCORE AMR-NB (Adaptive Multi-Rate Narrow-Band) (codec amr_nb)\n"
              " A..... libvo_amrwbenc       Android VisualOn AMR-WB (Adaptive Multi-Rate Wide-Band) (codec amr_wb)\n",
        debianMuxers, debianGifMuxerHelp);
}

// A build without libvorbis: only the experimental encoder is left.
ConverterCapabilities withoutLibvorbis()
{
    QByteArray encoders = debianEncoders;
    // The text has to match the row in debianEncoders to the last blank. If the row changes there
    // and not here, nothing is removed and this build equals debian(). The shared table stays as
    // it is, since replace() works on the copy.
    encoders.replace(" A....D libvorbis            libvorbis (codec vorbis)\n", "");
    return parseCapabilities(encoders, debianMuxers, debianGifMuxerHelp);
}

// A build of the catalogue's own time: the old encoder names, a stable Vorbis encoder,
// the FFM muxer and a GIF muxer without options of its own.
ConverterCapabilities oldBuild()
{
    // The flags of "vorbis" carry no X here, so it counts as stable and gets no "-strict -2". The
    // GIF help is left at its default, which is how this build comes to have a GIF muxer without a
    // loop option.
    return parseCapabilities(R"( ------
 V..... h263                 H.263
 A..... libfaac              libfaac AAC (Advanced Audio Codec)
 A..... libamr_nb            libamr NB
 A..... vorbis               Vorbis
)",
                             " --\n  E 3gp  3GP\n  E ffm  FFM\n  E gif  GIF\n  E ogg  Ogg\n");
}

// What ffmpeg receives, split at its blanks (the paths used hold none).
QStringList words(const char *line)
{
    // An argument that itself holds a blank would be torn apart here, so such a case has to append
    // it as a separate QStringList element.
    return QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts);
}

// Settings left out stand for the codec "Default": the rendered line then has no -vcodec or
// -acodec, and ffmpeg picks the codec by the format.
StructuredCommand command(const QString &input, const QString &output, const ConverterComponent &muxer,
                          const VideoSettings &video = {}, const AudioSettings &audio = {})
{
    return {input, output, muxer, video, audio};
}

ConverterComponent named(const QString &name)
{
    return {name, {}};
}

AudioRate bitrate(qint64 bitsPerSecond)
{
    return {AudioRate::Measure::BitsPerSecond, bitsPerSecond};
}

AudioRate vorbisQuality(qint64 quality)
{
    return {AudioRate::Measure::VorbisQuality, quality};
}

// Comparing rendered arguments instead of structures checks both what was adapted and the order in
// which it reaches ffmpeg.
QStringList argumentsOf(const StructuredCommand &command)
{
    return renderCommand(command).arguments;
}

} // namespace

// Test table columns and QFETCH carry values through Qt's meta-type system, hence these
// declarations. The macro has to stand outside the unnamed namespace and ahead of the first use of
// the types.
Q_DECLARE_METATYPE(ConverterCapabilities)
Q_DECLARE_METATYPE(StructuredCommand)
Q_DECLARE_METATYPE(StreamKind)

class ConverterAdaptationTest : public QObject
{
    Q_OBJECT

private slots:
    void fitsTheLineToTheConverter_data()
    {
        QTest::addColumn<ConverterCapabilities>("converter");
        QTest::addColumn<StructuredCommand>("composed");
        QTest::addColumn<bool>("inputHasAudio");
        QTest::addColumn<QStringList>("expected");

        // Names the old AMR-NB encoder on purpose: the same command passes unchanged, is renamed
        // or is refused, depending on the build it meets.
        const StructuredCommand threeGp =
            command("in.avi", "out.3gp", named("3gp"),
                    {named("h263"), {{"-s", "176x144"}, {"-r", "15"}, {"-b", "144000"}}},
                    {named("libamr_nb"), bitrate(12200), {{"-ac", "1"}, {"-ar", "8000"}}});
        const char *threeGpLine = "-i in.avi -y -f 3gp -vcodec h263 -s 176x144 -r 15 -b 144000 -acodec libamr_nb "
                                  "-ab 12200 -ac 1 -ar 8000 out.3gp";
        const ConverterComponent oggAudio {"ogg", {"-vn"}};
        const ConverterComponent gif {"gif", {"-pix_fmt", "rgb24", "-loop_output", "0"}};
        // Default-constructed capabilities mean that nothing is known about the converter. The
        // command must then pass through untouched, old encoder name included.
        QTest::newRow("unknown converter: the line as composed") << ConverterCapabilities() << threeGp << true
                                                                 << words(threeGpLine);
        QTest::newRow("the line's own encoders are kept") << oldBuild() << threeGp << true << words(threeGpLine);
        QTest::newRow("AMR-NB under its new name")
            << withAmr() << threeGp << true
            << words("-i in.avi -y -f 3gp -vcodec h263 -s 176x144 -r 15 -b 144000 -acodec libopencore_amrnb "
                     "-ab 12200 -ac 1 -ar 8000 out.3gp");
        // The encoder's name is the one thing that changes: bitrate, channels and sample rate keep
        // their values and their places.
        QTest::newRow("AMR-WB under its new name")
            << withAmr()
            << command("in.avi", "out.amr", named("amr"), {},
                       {named("libamr_wb"), bitrate(23850), {{"-ac", "1"}, {"-ar", "16000"}}})
            << true << words("-i in.avi -y -f amr -acodec libvo_amrwbenc -ab 23850 -ac 1 -ar 16000 out.amr");
        QTest::newRow("AAC by the native encoder")
            << debian()
            << command("in.avi", "out.mp4", named("mp4"), {named("mpeg4"), {}},
                       {named("libfaac"), bitrate(192000), {{"-ac", "2"}}})
            << true << words("-i in.avi -y -f mp4 -vcodec mpeg4 -acodec aac -ab 192000 -ac 2 out.mp4");
        // Debian's own "vorbis" carries the experimental flag X, so libvorbis takes its place
        // although the name asked for exists. The rate changes its measure with the encoder:
        // quality 32 becomes "-ab 128000" instead of "-aq 32".
        QTest::newRow("Vorbis by libvorbis, at the chosen bitrate")
            << debian()
            << command("in.wav", "out.ogg", oggAudio, {},
                       {named("vorbis"), vorbisQuality(32), {{"-ac", "2"}, {"-ar", "44100"}}})
            << true << words("-i in.wav -y -f ogg -vn -acodec libvorbis -ab 128000 -ac 2 -ar 44100 out.ogg");
        // With no stable encoder to turn to, "vorbis" stays and gets "-strict -2", without which
        // ffmpeg refuses an experimental encoder. The rate remains a quality, "-aq 32", as the
        // encoder is the one the command was composed for.
        QTest::newRow("Vorbis by the experimental encoder when it is the only one")
            << withoutLibvorbis()
            << command("in.wav", "out.ogg", oggAudio, {}, {named("vorbis"), vorbisQuality(32), {}}) << true << words("-i in.wav -y -f ogg -vn -acodec vorbis -strict -2 -aq 32 out.ogg");
        QTest::newRow("a stable Vorbis encoder keeps its quality")
            << oldBuild() << command("in.wav", "out.ogg", oggAudio, {}, {named("vorbis"), vorbisQuality(32), {}})
            << true << words("-i in.wav -y -f ogg -vn -acodec vorbis -aq 32 out.ogg");
        // The experimental flag alone calls for "-strict -2", placed right after the codec. The
        // rule is not tied to Vorbis.
        QTest::newRow("an experimental encoder without an equivalent")
            << debian() << command("in.avi", "out.wav", named("wav"), {}, {named("sonic"), bitrate(128000), {}})
            << true << words("-i in.avi -y -f wav -acodec sonic -strict -2 -ab 128000 out.wav");
        // The old option gives way to "-loop" at the same place with the same value, because the
        // GIF muxer help given to debian() lists it.
        QTest::newRow("GIF loops by its muxer's option")
            << debian() << command("in.avi", "out.gif", gif, {{}, {{"-s", "64x48"}, {"-r", "10"}}}) << true
            << words("-i in.avi -y -f gif -pix_fmt rgb24 -loop 0 -s 64x48 -r 10 out.gif");
        QTest::newRow("a GIF muxer without that option keeps the old one")
            << oldBuild() << command("in.avi", "out.gif", gif) << true
            << words("-i in.avi -y -f gif -pix_fmt rgb24 -loop_output 0 out.gif");
        // The container decides the byte order: pcm_s24le turns into pcm_s24be for AIFF, while the
        // WAV case below keeps the little-endian encoder.
        QTest::newRow("AIFF keeps wide samples big-endian")
            << debian()
            << command("in.avi", "out.aiff", named("aiff"), {}, {named("pcm_s24le"), {}, {{"-ar", "48000"}}}) << true << words("-i in.avi -y -f aiff -acodec pcm_s24be -ar 48000 out.aiff");
        QTest::newRow("AIFF takes 16-bit samples either way")
            << debian() << command("in.avi", "out.aiff", named("aiff"), {}, {named("pcm_s16le"), {}, {}}) << true
            << words("-i in.avi -y -f aiff -acodec pcm_s16le out.aiff");
        QTest::newRow("WAV keeps little-endian samples")
            << debian() << command("in.avi", "out.wav", named("wav"), {}, {named("pcm_s24le"), {}, {}}) << true
            << words("-i in.avi -y -f wav -acodec pcm_s24le out.wav");
        // The counterpart of the MP4 refusal further down: the same video encoder is accepted by
        // another container. The "copy" of the audio is in no encoder table, yet must not be
        // refused as a missing encoder.
        QTest::newRow("H.263 in MOV is fine")
            << debian() << command("in.avi", "out.mov", named("mov"), {named("h263"), {}}, {named("copy"), {}, {}})
            << true << words("-i in.avi -y -f mov -vcodec h263 -acodec copy out.mov");
        // ffmpeg's default audio for 3GP is AMR-NB, which debian() cannot encode. With no audio in
        // the input that encoder is never needed, so the false in this row is what prevents a
        // refusal.
        QTest::newRow("audio Default in 3GP for a silent input")
            << debian() << command("in.avi", "out.3gp", named("3gp"), {named("h263"), {}}) << false
            << words("-i in.avi -y -f 3gp -vcodec h263 out.3gp");
        // The build can encode the default here, so the command passes and still names no audio
        // codec.
        QTest::newRow("audio Default in 3GP with an AMR-NB encoder")
            << withAmr() << command("in.avi", "out.3gp", named("3gp"), {named("h263"), {}}) << true
            << words("-i in.avi -y -f 3gp -vcodec h263 out.3gp");
        // Input and output are named like options. Only the real audio codec may change, from
        // libfaac to aac; a search through the flat argument list could hit the paths instead.
        QTest::newRow("the paths are no options, whatever they read")
            << debian() << command("-acodec", "-vcodec", named("mp4"), {}, {named("libfaac"), {}, {}}) << true
            << words("-i -acodec -y -f mp4 -acodec aac -vcodec");
        // The muxer's own "-loop_output" is replaced, but the same word inside the typed frame
        // rate is left alone, as is "libfaac" inside the sample rate. The expected list is joined
        // from pieces because words() would split the two values at their blanks.
        QTest::newRow("nor are typed values")
            << debian()
            << command("in.avi", "out.gif", gif, {{}, {{"-r", "10 -loop_output 1"}}},
                       {named("pcm_s16le"), {}, {{"-ar", "8000 -acodec libfaac"}}})
            << true
            // and each stays its option's one argument.
            << words("-i in.avi -y -f gif -pix_fmt rgb24 -loop 0 -r") + QStringList {"10 -loop_output 1"}
                   + words("-acodec pcm_s16le -ar") + QStringList {"8000 -acodec libfaac"} + words("out.gif");
    }

    void fitsTheLineToTheConverter()
    {
        QFETCH(ConverterCapabilities, converter);
        QFETCH(StructuredCommand, composed);
        QFETCH(bool, inputHasAudio);
        QFETCH(QStringList, expected);

        const ConverterAdaptation fitted = adaptToConverter(composed, converter, inputHasAudio);
        // Checked first, since QCOMPARE leaves the function on failure: an unexpected refusal
        // shows its text instead of a puzzling difference in arguments.
        QCOMPARE(fitted.refusal, QString());
        QCOMPARE(argumentsOf(fitted.command), expected);
    }

    void refusesWhatCannotWork_data()
    {
        QTest::addColumn<ConverterCapabilities>("converter");
        QTest::addColumn<StructuredCommand>("composed");
        QTest::addColumn<QString>("refusal");

        QTest::newRow("no AMR-NB encoder")
            << debian()
            << command("in.avi", "out.3gp", named("3gp"), {named("h263"), {}}, {named("libamr_nb"), bitrate(12200), {}})
            << "The installed ffmpeg has no AMR-NB encoder (neither \"libamr_nb\" nor \"libopencore_amrnb\").";
        // A table with a single video encoder, so that both the name asked for and its successor
        // are missing. The message has to name the two.
        QTest::newRow("no AAC encoder at all")
            << parseCapabilities(" ------\n V..... mpeg4 MPEG-4\n", debianMuxers)
            << command("in.avi", "out.mp4", named("mp4"), {}, {named("libfaac"), {}, {}})
            << "The installed ffmpeg has no AAC encoder (neither \"libfaac\" nor \"aac\").";
        // No other name is known for vp6, so the message quotes just the one that was asked for.
        QTest::newRow("an encoder without a successor")
            << debian() << command("in.avi", "out.avi", named("avi"), {named("vp6"), {}})
            << "The installed ffmpeg has no \"vp6\" encoder.";
        // The encoder "mpeg1video" is missing from the table as well. Expecting the muxer's
        // message fixes the order: the format is judged before the codec.
        QTest::newRow("no muxer for the format")
            << debian() << command("in.avi", "out.ffm", named("ffm"), {named("mpeg1video"), {}})
            << "The installed ffmpeg cannot write this format: it has no \"ffm\" muxer.";
        // Encoder and muxer both exist in this build; it is the pairing of the two that is
        // refused.
        QTest::newRow("MP4 refuses H.263")
            << debian() << command("in.avi", "out.mp4", named("mp4"), {named("h263"), {{"-s", "352x288"}}})
            << "The MP4 container of the installed ffmpeg does not accept H.263 video (\"h263\").";
        QTest::newRow("PSP refuses A-law")
            << debian()
            << command("in.avi", "out.mp4", named("psp"), {named("mpeg4"), {}}, {named("pcm_alaw"), {}, {}})
            << "The PSP container of the installed ffmpeg does not accept PCM A-law audio (\"pcm_alaw\").";
        // No audio codec is named, so the refusal comes from what ffmpeg would choose by itself.
        // It applies because this test passes true for the input having audio.
        QTest::newRow("audio Default in 3GP2 would want AMR-NB")
            << debian() << command("in.avi", "out.3g2", named("3g2"), {named("mpeg4"), {}})
            << "With the audio codec \"Default\", ffmpeg writes AMR-NB audio into this format, and the installed "
               "ffmpeg has no AMR-NB encoder. Choose an audio codec.";
    }

    void refusesWhatCannotWork()
    {
        QFETCH(ConverterCapabilities, converter);
        QFETCH(StructuredCommand, composed);
        QFETCH(QString, refusal);

        const ConverterAdaptation fitted = adaptToConverter(composed, converter, true);
        QCOMPARE(fitted.refusal, refusal);
        // A refused command comes back as it was composed, without a half-finished adaptation.
        QCOMPARE(argumentsOf(fitted.command), argumentsOf(composed));
        // What the converter does not know is no reason to refuse.
        QCOMPARE(adaptToConverter(composed, ConverterCapabilities(), true).refusal, QString());
    }

    // The position counts within the codec list of one format, or within the longer list when
    // showAll is set: H.263 for MP4 is entry 2 in the first and entry 10 in the second. Position 0
    // is "Default". The refusal column holds a fragment of the message, and an empty one means the
    // entry is usable.
    void judgesTheEntriesOfTheOptionPanel_data()
    {
        QTest::addColumn<ConverterCapabilities>("converter");
        QTest::addColumn<StreamKind>("kind");
        QTest::addColumn<int>("formatIndex");
        QTest::addColumn<bool>("showAll");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("refusal");

        const auto video = StreamKind::Video;
        const auto audio = StreamKind::Audio;
        const int threeGp = 1;
        const int ffm = 11;
        const int gif = 14;
        const int mp4 = 19;
        QTest::newRow("3GP H263") << debian() << video << threeGp << false << 1 << "";
        QTest::newRow("3GP AMR NB") << debian() << audio << threeGp << false << 1 << "no AMR-NB encoder";
        QTest::newRow("3GP AMR NB, with AMR") << withAmr() << audio << threeGp << false << 1 << "";
        QTest::newRow("3GP AAC") << debian() << audio << threeGp << false << 3 << "";
        QTest::newRow("3GP audio Default") << debian() << audio << threeGp << false << 0 << "AMR-NB audio";
        QTest::newRow("3GP video Default") << debian() << video << threeGp << false << 0 << "";
        // Copying needs no encoder, so this entry is usable in a build where AMR NB for the same
        // format is not.
        QTest::newRow("3GP stream copy") << debian() << audio << threeGp << false << 4 << "";
        QTest::newRow("MP4 H263") << debian() << video << mp4 << false << 2 << "does not accept H.263";
        QTest::newRow("GIF") << debian() << video << gif << false << 1 << "";
        // Copying does not get round a missing muxer: the format cannot be written whatever the
        // codec.
        QTest::newRow("FFM stream copy") << debian() << video << ffm << false << 2 << "no \"ffm\" muxer";
        QTest::newRow("show all: VP6") << debian() << video << 8 << true << 39 << "no \"vp6\" encoder";
        QTest::newRow("show all: H263 in MP4") << debian() << video << mp4 << true << 10 << "does not accept H.263";
        QTest::newRow("show all: H263 in AVI") << debian() << video << 8 << true << 10 << "";
        QTest::newRow("unknown converter") << ConverterCapabilities() << audio << threeGp << false << 1 << "";
    }

    void judgesTheEntriesOfTheOptionPanel()
    {
        QFETCH(ConverterCapabilities, converter);
        QFETCH(StreamKind, kind);
        QFETCH(int, formatIndex);
        QFETCH(bool, showAll);
        QFETCH(int, position);
        QFETCH(QString, refusal);

        const QString judged = codecRefusal(kind, formatIndex, showAll, position, converter);
        // The empty case needs a comparison of its own: every string contains the empty one, so
        // contains() would pass whatever refusal came back.
        if (refusal.isEmpty())
            QCOMPARE(judged, QString());
        else
            QVERIFY2(judged.contains(refusal), qPrintable(judged));
    }
};

QTEST_GUILESS_MAIN(ConverterAdaptationTest)
#include "tst_converter_adaptation.moc"
