#pragma once

#include "engine/converter/HardwareVerdict.h"

#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>

// What the installed converter program can write: its encoders (which of them are
// experimental, and which codecs they write) and its muxers, as it lists them itself,
// and the options of its GIF muxer.
struct ConverterCapabilities
{
    // False when the program could not be asked or gave no usable answer; nothing can
    // then be said about it, and it is taken to have everything the catalogue names.
    bool known = false;
    QSet<QString> encoders;
    QSet<QString> experimentalEncoders;
    // The codecs that some encoder writes: a native encoder is named after its codec, a
    // library encoder names its codec in its description ("... (codec amr_nb)").
    QSet<QString> encodedCodecs;
    QSet<QString> muxers;
    // The GIF muxer's own options, without their dash ("loop", ...).
    QSet<QString> gifMuxerOptions;
    // The catalogue's hardware encoders that the program lists, as they fared when tried
    // on this machine (HardwareTrials.h); none until they have been tried.
    std::optional<HardwareVerdicts> hardware;

    bool hasEncoder(QStringView name) const { return encoders.contains(name.toString()); }
    // Present and usable without "-strict -2".
    bool hasStableEncoder(QStringView name) const
    {
        return hasEncoder(name) && !experimentalEncoders.contains(name.toString());
    }
    bool canEncodeCodec(QStringView codec) const { return encodedCodecs.contains(codec.toString()); }
    bool hasMuxer(QStringView name) const { return muxers.contains(name.toString()); }
};

// Reads ffmpeg's tables of "-encoders" and "-muxers" and its help on the GIF muxer
// ("-h muxer=gif"). Either table without a single entry makes the answer unknown; the
// help may be missing.
ConverterCapabilities parseCapabilities(QByteArrayView encoderTable, QByteArrayView muxerTable,
                                        QByteArrayView gifMuxerHelp = {});

// Asks the converter program that runs (ConverterProgram.h); the answer is unknown when
// there is none or it cannot be asked. The program asks once and hands the answer on.
ConverterCapabilities askConverterCapabilities();

// The codec plug-in pack brings MPEG-4 XviD, AC3, AAC and H.264 encoders; a converter
// that has them all needs no pack.
bool offersPluginPackEncoders(const ConverterCapabilities &capabilities);
