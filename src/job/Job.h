#pragma once

#include "settings/JobOptions.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// Everything one conversion needs, as data: what every front end hands the engine, what a
// row keeps as its own settings, and what is written to a file and read back. Nothing in
// it is a position in a list: the format goes by its key, a codec by its label and the
// encoder text the catalogue gives it, the channels by their label.

// A codec as the catalogue lists it. An empty encoder leaves the encoder to ffmpeg while
// the stream's values still apply.
struct JobCodec
{
    QString label;
    QString encoder;

    bool operator==(const JobCodec &) const = default;
};

// The values are texts as typed into the option panel; an empty one writes nothing.
struct VideoChoice
{
    JobCodec codec;
    QString frameWidth;
    QString frameHeight;
    QString frameRate;
    QString bitrate; // kbit/s, or a quality level ("CRF 23")
    QJsonObject unknownFields;

    bool operator==(const VideoChoice &) const = default;
};

struct AudioChoice
{
    JobCodec codec;
    QString channels = QStringLiteral("Default"); // a label of the "Channels" list
    QString sampleRate;
    QString bitrate; // kbit/s
    QJsonObject unknownFields;

    bool operator==(const AudioChoice &) const = default;
};

struct Job
{
    QString sourcePath;
    QString formatKey;
    // None: the codec is "Default", and every choice of that stream is left to ffmpeg.
    std::optional<VideoChoice> video;
    std::optional<AudioChoice> audio;
    QString outputFolder;
    QString outputSubfolder; // where below the output folder the output goes; empty for the folder itself
    JobOptions options;
    // Fields of a newer program, written back unchanged.
    QJsonObject unknownFields;

    bool operator==(const Job &) const = default;
};
