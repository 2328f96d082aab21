#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// One conversion as ffmpeg is to perform it, kept as fields so that fitting it to the
// installed ffmpeg never reads a composed line back. The command text and the argument
// list are rendered from it (CommandRendering.h).

// A muxer or an encoder, by the name ffmpeg knows it, with the options written after
// that name. Options are the parts between single blanks: joined with blanks after the
// name they give the catalogue's text back exactly, so a trailing blank there is an
// empty last part, shown in the text and never an argument.
struct ConverterComponent
{
    QString name;
    QStringList options;
};

// The name of the encoder that copies a stream as it is.
inline constexpr QStringView streamCopyName = u"copy";

// An option of one stream: its switch, and its value as typed or computed. The value
// stays whole in the text and is split at blanks into arguments; an empty one leaves
// the switch alone ("-an").
struct StreamOption
{
    QString name;
    QString value;
};

// What the audio bitrate asks of the encoder.
struct AudioRate
{
    enum class Measure {
        BitsPerSecond,
        // The old Vorbis encoder ("vorbis") takes a quality rather than a bitrate: a
        // quarter of the kbit/s value comes close to it.
        VorbisQuality,
    };

    Measure measure = Measure::BitsPerSecond;
    qint64 value = 0;
};

inline constexpr int kilobitsPerVorbisQualityStep = 4;

// Without an encoder ffmpeg picks one. The options follow the encoder in this order,
// then the bitrate, a number that a target size computes and lowers for its second try.
struct VideoSettings
{
    std::optional<ConverterComponent> encoder;
    QList<StreamOption> options;
    std::optional<qint64> bitsPerSecond = {};
};

struct AudioSettings
{
    std::optional<ConverterComponent> encoder;
    std::optional<AudioRate> rate;
    QList<StreamOption> options;
};

struct StructuredCommand
{
    QString inputPath;
    QString outputPath;
    ConverterComponent muxer;
    VideoSettings video;
    AudioSettings audio;
    // The options that keep what the source holds ("-map 0:a", ...), written after the
    // muxer's own; none leaves the choice of streams to ffmpeg.
    QStringList keptStreams = {};
    // Options of the whole program that open a device for a hardware encoder
    // ("-vaapi_device /dev/dri/renderD128"); none for software.
    QStringList deviceOptions = {};
    // The demuxer the probe read the input with: ffmpeg is held to it, and to plain
    // files, so that no input is read as a playlist of others. None leaves ffmpeg free.
    QString inputFormat = {};
    // Options that bear on reading the input ("-ss 65.5 -to 120"), written before "-i".
    QStringList inputOptions = {};
    // Each stream's filters, in the order they apply, written as one "-vf" or "-af".
    QStringList videoFilters = {};
    QStringList audioFilters = {};
    // Options written last, before the output path ("-pass 2 -passlogfile ...").
    QStringList outputOptions = {};
};
