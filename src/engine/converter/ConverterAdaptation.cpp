#include "engine/converter/ConverterAdaptation.h"

#include "catalogue/FormatProfiles.h"
#include "catalogue/OutputFormats.h"
#include "engine/command/CatalogueComponents.h"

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

void fitMuxerOptions(QStringList &options, const ConverterCapabilities &converter)
{
    // GIF's "-loop_output" became its muxer's own "-loop".
    if (converter.gifMuxerOptions.contains(QStringLiteral("loop")))
        std::ranges::replace(options, QStringLiteral("-loop_output"), QStringLiteral("-loop"));
}

// Fits an encoder for this muxer; why it cannot work, or nothing.
QString fitEncoder(ConverterComponent &encoder, const QString &muxer, const ConverterCapabilities &converter)
{
    if (encoder.name == streamCopyName)
        return {};
    const EncoderChoice choice = chooseEncoder(encoder.name, converter);
    if (!choice.refusal.isEmpty())
        return choice.refusal;
    encoder.name = inContainerByteOrder(muxer, choice.encoder);
    if (choice.experimental)
        encoder.options = QStringList {QStringLiteral("-strict"), QStringLiteral("-2")} + encoder.options;
    return containerRefusal(muxer, encoder.name);
}

// A quality asked of the old Vorbis encoder is a bitrate for the encoder that replaced
// it, which would clamp the quality to its highest.
void fitAudioRate(AudioSettings &audio, const QString &namedEncoder)
{
    if (!audio.rate || audio.rate->measure != AudioRate::Measure::VorbisQuality || audio.encoder->name == namedEncoder)
        return;
    const qint64 bitsPerSecond = audio.rate->value * kilobitsPerVorbisQualityStep * 1000;
    audio.rate = AudioRate {AudioRate::Measure::BitsPerSecond, bitsPerSecond};
}

// A hardware encoder works only where its trial passed, and on the device it passed on.
QString fitHardware(StructuredCommand &command, const ConverterCapabilities &converter)
{
    const QString &encoder = command.video.encoder->name;
    const VideoCodecEntry *entry = firstEntryOfEncoder(encoder);
    if (!entry || entry->hardware == HardwareInterface::None || !converter.hardware)
        return {};
    const HardwareVerdict verdict = converter.hardware->value(encoder);
    if (!verdict.works)
        return QStringLiteral("The \"%1\" encoder is unavailable: %2").arg(encoder, verdict.reason);
    if (!verdict.device.isEmpty())
        command.deviceOptions = {hardwareInterfaceRow(entry->hardware).deviceOption.toString(), verdict.device};
    return {};
}

// Fits the command in place; why it cannot work, or nothing.
QString fitCommand(StructuredCommand &command, const ConverterCapabilities &converter, bool inputHasAudio)
{
    const QString &muxer = command.muxer.name;
    if (QString refusal = muxerRefusal(muxer, converter); !refusal.isEmpty())
        return refusal;
    fitMuxerOptions(command.muxer.options, converter);
    if (command.video.encoder) {
        if (QString refusal = fitEncoder(*command.video.encoder, muxer, converter); !refusal.isEmpty())
            return refusal;
        if (QString refusal = fitHardware(command, converter); !refusal.isEmpty())
            return refusal;
    }
    if (!command.audio.encoder)
        return inputHasAudio ? ownAudioCodecRefusal(muxer, converter) : QString();
    const QString namedEncoder = command.audio.encoder->name;
    if (QString refusal = fitEncoder(*command.audio.encoder, muxer, converter); !refusal.isEmpty())
        return refusal;
    fitAudioRate(command.audio, namedEncoder);
    return {};
}

} // namespace

ConverterAdaptation adaptToConverter(const StructuredCommand &command, const ConverterCapabilities &converter,
                                     bool inputHasAudio)
{
    if (!converter.known)
        return {command, {}};
    StructuredCommand fitted = command;
    const QString refusal = fitCommand(fitted, converter, inputHasAudio);
    if (!refusal.isEmpty())
        return {command, refusal};
    return {fitted, {}};
}

QString codecRefusal(StreamKind kind, int formatIndex, bool showAll, int position,
                     const ConverterCapabilities &converter)
{
    if (!isValidFormatIndex(formatIndex))
        return {};
    StructuredCommand entry;
    entry.muxer = formatMuxer(formatIndex);
    const std::optional<ConverterComponent> encoder = codecEncoder(kind, formatIndex, showAll, position);
    if (kind == StreamKind::Video)
        entry.video.encoder = encoder;
    else
        entry.audio.encoder = encoder;
    return adaptToConverter(entry, converter, kind == StreamKind::Audio).refusal;
}
