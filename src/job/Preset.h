#pragma once

#include "job/Job.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// A named set of choices: a job without a source and without an output folder, so that
// choosing it sets the panel's format, codecs and values and leaves the rest alone.
struct Preset
{
    QString name;
    Job job;
    bool builtIn = false;

    bool operator==(const Preset &) const = default;
};

// Names are shown in a list and make file names; longer ones are no names. Terminator
// included, as the program's other capacities.
inline constexpr qsizetype presetNameCapacity = 64;

// The built-in presets as jobs, in the catalogue's order.
QList<Preset> builtinPresetList();

// Why the text cannot name a user preset (empty, too long, a control character, the
// name of a built-in preset); empty when it can.
QString presetNameRefusal(const QString &name);

// A preset as JSON: the job's document without "source", "outputFolder" and
// "outputSubfolder", with "name" beside its "version":
//   {"version": 1, "name": "Small phone video", "format": "mp4-h264", "video": {...}, ...}
// Fields this program does not know are kept, as in a job.
QByteArray presetToJsonText(const Preset &preset);

struct PresetReading
{
    std::optional<Preset> preset;
    QString refusal;
};

// A document that holds a job (a source or output folder in it is dropped: a preset has
// none) and a name that presetNameRefusal accepts.
PresetReading presetFromJsonText(QByteArrayView text);
