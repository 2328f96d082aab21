#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <map>
#include <optional>
#include <set>

// The options of tavrinmc-cli, and the reading of its arguments into a request. Only the
// shape is judged here (known options, values present); what the values mean is judged
// against the catalogue afterwards (CliChoices.h).

enum class CliOption {
    Format,
    Preset,
    VideoCodec,
    AudioCodec,
    ShowAll,
    NoShowAll,
    Size,
    FrameRate,
    VideoBitrate,
    Quality,
    Channels,
    SampleRate,
    AudioBitrate,
    TrimStart,
    TrimEnd,
    Crop,
    OutputFolder,
    Name,
    Loudness,
    TruePeak,
    TargetSize,
    Jobs,
    NoConfig,
    WindowSettings,
    DryRun,
    Preview,
    Json,
    Info,
    ListFormats,
    ListCodecs,
    ListPresets,
    SavePreset,
    Help,
    Version,
};

struct CliRequest
{
    // The options given with a value, the last one of each when repeated.
    std::map<CliOption, QString> values;
    std::set<CliOption> switches;
    // Each exactly as given, in order.
    QStringList files;

    bool has(CliOption option) const { return switches.contains(option) || values.contains(option); }
    std::optional<QString> value(CliOption option) const;
};

struct ParsedArguments
{
    CliRequest request;
    // Why the arguments make no request, naming the bad option; empty when they do.
    QString usageError;
};

// Options come before, between or after the files; "--" ends them, so that every
// argument after it is a file, "-x" too. A value follows its option as the next argument
// or after "=" ("--format=avi"); it is taken whole, whatever it begins with.
ParsedArguments parseArguments(const QStringList &arguments);

// The option's long name, "--format".
QString optionName(CliOption option);

// The preset converted with when neither a format nor a preset is given.
QString defaultPresetName();

// The text of --help.
QString helpText();
