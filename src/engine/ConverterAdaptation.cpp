#include "engine/ConverterAdaptation.h"

#include "catalogue/OutputFormats.h"
#include "text/DecimalText.h"

#include <algorithm>

namespace {

// Encoders of the catalogue that ffmpeg renamed or replaced, and today's encoder of the
// same codec.
struct Successor
{
    QStringView named;
    QStringView codecName;
    QStringView successor;
};

constexpr Successor successors[] {
    {u"libfaac", u"AAC", u"aac"},
    {u"libamr_nb", u"AMR-NB", u"libopencore_amrnb"},
    {u"libamr_wb", u"AMR-WB", u"libvo_amrwbenc"},
    {u"vorbis", u"Vorbis", u"libvorbis"},
};

// Where a muxer stores PCM samples in one byte order only, the same samples in that order.
struct ContainerByteOrder
{
    QStringView muxer;
    QStringView encoder;
    QStringView containerEncoder;
};

constexpr ContainerByteOrder containerByteOrders[] {
    // AIFF takes 16-bit samples either way, wider ones only big-endian.
    {u"aiff", u"pcm_s24le", u"pcm_s24be"},
    {u"aiff", u"pcm_s32le", u"pcm_s32be"},
};

// Codecs that a container of today's ffmpeg does not take, found by converting every
// entry of the catalogue with ffmpeg 5.1 (the catalogue's conversions test keeps them
// true).
struct ContainerRefusal
{
    QStringView muxer;
    QStringView encoder;
    QStringView containerName;
    QStringView codecName;
};

constexpr ContainerRefusal containerRefusals[] {
    {u"mp4", u"h263", u"MP4", u"H.263 video"},
    {u"psp", u"h263", u"PSP", u"H.263 video"},
    {u"mp4", u"pcm_alaw", u"MP4", u"PCM A-law audio"},
    {u"psp", u"pcm_alaw", u"PSP", u"PCM A-law audio"},
    {u"mp4", u"pcm_s16be", u"MP4", u"big-endian PCM audio"},
    {u"psp", u"pcm_s16be", u"PSP", u"big-endian PCM audio"},
};

// The audio codec that ffmpeg writes into a container when none is named, where its
// encoder is often not built.
struct OwnAudioCodec
{
    QStringView muxer;
    QStringView codec;
    QStringView codecName;
};

constexpr OwnAudioCodec ownAudioCodecs[] {
    {u"3gp", u"amr_nb", u"AMR-NB"},
    {u"3g2", u"amr_nb", u"AMR-NB"},
    {u"amr", u"amr_nb", u"AMR-NB"},
};

// The first entry of a table that passes the test, or nullptr.
template <typename Entry, std::size_t size, typename Test>
const Entry *findEntry(const Entry (&entries)[size], Test test)
{
    const Entry *found = std::ranges::find_if(entries, test);
    return found == std::end(entries) ? nullptr : found;
}

// The entry of a table for this encoder in this muxer, or nullptr.
template <typename Entry, std::size_t size>
const Entry *entryFor(const Entry (&entries)[size], const QString &muxer, const QString &encoder)
{
    return findEntry(entries, [&](const Entry &entry) { return entry.muxer == muxer && entry.encoder == encoder; });
}

struct EncoderChoice
{
    QString encoder;
    bool experimental = false;
    QString refusal;
};

// The named encoder when it is usable as it is, else today's encoder of its codec; an
// experimental one only when neither is stable.
EncoderChoice chooseEncoder(const QString &named, const ConverterCapabilities &converter)
{
    const Successor *renamed = findEntry(successors, [&](const Successor &entry) { return entry.named == named; });
    const QString successor = renamed ? renamed->successor.toString() : QString();
    if (converter.hasStableEncoder(named))
        return {named, false, {}};
    if (renamed && converter.hasStableEncoder(successor))
        return {successor, false, {}};
    if (converter.hasEncoder(named))
        return {named, true, {}};
    if (renamed && converter.hasEncoder(successor))
        return {successor, true, {}};
    if (renamed) {
        return {{}, false, QStringLiteral("The installed ffmpeg has no %1 encoder (neither \"%2\" nor \"%3\").")
                               .arg(renamed->codecName, named, successor)};
    }
    return {{}, false, QStringLiteral("The installed ffmpeg has no \"%1\" encoder.").arg(named)};
}

QString inContainerByteOrder(const QString &muxer, const QString &encoder)
{
    const ContainerByteOrder *order = entryFor(containerByteOrders, muxer, encoder);
    return order ? order->containerEncoder.toString() : encoder;
}

QString containerRefusal(const QString &muxer, const QString &encoder)
{
    const ContainerRefusal *refusal = entryFor(containerRefusals, muxer, encoder);
    if (!refusal)
        return {};
    return QStringLiteral("The %1 container of the installed ffmpeg does not accept %2 (\"%3\").")
        .arg(refusal->containerName, refusal->codecName, encoder);
}

QString ownAudioCodecRefusal(const QString &muxer, const ConverterCapabilities &converter)
{
    const OwnAudioCodec *own = findEntry(ownAudioCodecs, [&](const OwnAudioCodec &entry) {
        return entry.muxer == muxer && !converter.canEncodeCodec(entry.codec);
    });
    if (!own)
        return {};
    return QStringLiteral("With the audio codec \"Default\", ffmpeg writes %1 audio into this format, and the "
                          "installed ffmpeg has no %1 encoder. Choose an audio codec.")
        .arg(own->codecName);
}

QString muxerRefusal(const QString &muxer, const ConverterCapabilities &converter)
{
    if (converter.hasMuxer(muxer))
        return {};
    return QStringLiteral("The installed ffmpeg cannot write this format: it has no \"%1\" muxer.").arg(muxer);
}

// Fits the options between the input and the output path.
class OptionFitter
{
public:
    explicit OptionFitter(const ConverterCapabilities &converter) : converter(converter) { }

    // False when the options cannot work; refusal says why.
    bool fit(const QStringList &options, bool inputHasAudio)
    {
        for (qsizetype at = 0; at < options.size(); ++at) {
            const QString &option = options[at];
            const bool hasValue = at + 1 < options.size();
            if (option == u"-f" && hasValue && muxer.isNull()) {
                muxer = options[++at];
                refusal = muxerRefusal(muxer, converter);
                fitted << option << muxer;
            } else if ((option == u"-vcodec" || option == u"-acodec") && hasValue) {
                audioCodecNamed = audioCodecNamed || option == u"-acodec";
                fitted << option;
                fitCodec(options[++at]);
            } else if (option == u"-aq" && hasValue && vorbisByBitrate) {
                // The line asked the old encoder for a quality of a quarter of the chosen
                // kbit/s; libvorbis gets the bitrate itself, in bit/s.
                fitted << QStringLiteral("-ab") << QString::number(qint64(readDecimalInteger(options[++at])) * 4000);
            } else if (option == u"-loop_output" && converter.gifMuxerOptions.contains(QStringLiteral("loop"))) {
                fitted << QStringLiteral("-loop");
            } else {
                fitted << option;
            }
            if (!refusal.isEmpty())
                return false;
        }
        if (!audioCodecNamed && inputHasAudio)
            refusal = ownAudioCodecRefusal(muxer, converter);
        return refusal.isEmpty();
    }

    QStringList fitted;
    QString refusal;

private:
    void fitCodec(const QString &named)
    {
        if (named == u"copy") {
            fitted << named;
            return;
        }
        const EncoderChoice choice = chooseEncoder(named, converter);
        refusal = choice.refusal;
        if (!refusal.isEmpty())
            return;
        const QString encoder = inContainerByteOrder(muxer, choice.encoder);
        refusal = containerRefusal(muxer, encoder);
        fitted << encoder;
        if (choice.experimental)
            fitted << QStringLiteral("-strict") << QStringLiteral("-2");
        vorbisByBitrate = named == u"vorbis" && encoder == u"libvorbis";
    }

    const ConverterCapabilities &converter;
    QString muxer;
    bool audioCodecNamed = false;
    bool vorbisByBitrate = false;
};

} // namespace

ConverterAdaptation adaptToConverter(const QStringList &arguments, const ConverterCapabilities &converter,
                                     bool inputHasAudio)
{
    if (!converter.known || arguments.size() < 3)
        return {arguments, {}};
    OptionFitter fitter(converter);
    if (!fitter.fit(arguments.sliced(2, arguments.size() - 3), inputHasAudio))
        return {arguments, fitter.refusal};
    return {arguments.first(2) + fitter.fitted + arguments.last(1), {}};
}

QString codecRefusal(StreamKind kind, int formatIndex, bool showAll, int position,
                     const ConverterCapabilities &converter)
{
    if (!isValidFormatIndex(formatIndex))
        return {};
    QStringList arguments {QStringLiteral("-i"), QString(), QStringLiteral("-f")};
    arguments << outputFormats[std::size_t(formatIndex)].formatArgument.toString().split(u' ', Qt::SkipEmptyParts);
    const std::optional<QStringView> codec = codecArgument(kind, formatIndex, showAll, position);
    if (codec && !codec->isEmpty()) {
        arguments << (kind == StreamKind::Video ? QStringLiteral("-vcodec") : QStringLiteral("-acodec"));
        arguments << codec->toString().split(u' ', Qt::SkipEmptyParts);
    }
    arguments << QString();
    return adaptToConverter(arguments, converter, kind == StreamKind::Audio).refusal;
}
