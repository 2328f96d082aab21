#pragma once

#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringView>

// What the installed converter program can write: its encoders (and which of them are
// experimental) and its muxers, as it lists them itself.
struct ConverterCapabilities
{
    // False when the program could not be asked or gave no usable answer; nothing can
    // then be said about it.
    bool known = false;
    QSet<QString> encoders;
    QSet<QString> experimentalEncoders;
    QSet<QString> muxers;

    bool hasEncoder(QStringView name) const { return encoders.contains(name.toString()); }
    bool hasMuxer(QStringView name) const { return muxers.contains(name.toString()); }
};

// Reads ffmpeg's tables of "-encoders" and "-muxers". Either table without a single
// entry makes the answer unknown.
ConverterCapabilities parseCapabilities(QByteArrayView encoderTable, QByteArrayView muxerTable);

// Asks the converter program once per program run; every later call, from any thread,
// gets the same answer.
const ConverterCapabilities &converterCapabilities();

// The codec plug-in pack brings MPEG-4 XviD, AC3, AAC and H.264 encoders; a converter
// that has them all needs no pack.
bool offersPluginPackEncoders(const ConverterCapabilities &capabilities);
