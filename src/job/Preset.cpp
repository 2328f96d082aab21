/*
 * Turns presets between three forms: rows of the built-in catalogue, Preset values and JSON text.
 * A built-in row has its codec labels resolved through the panel's codec lists. A user's preset
 * goes through the job's JSON, with the name put in beside the job's fields and the source and
 * output folders left out both in writing and in reading. The name rule is applied when text is
 * read, not when it is written, so a caller that stores a preset asks presetNameRefusal itself.
 */
#include "job/Preset.h"

#include "catalogue/BuiltinPresets.h"
#include "catalogue/CodecLookup.h"
#include "catalogue/OutputFormats.h"
#include "job/JobJson.h"
#include "job/PanelJob.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

const QLatin1StringView nameKey("name");

// The codec of the format's own list with that label; none for an empty label, as for
// "Default".
std::optional<JobCodec> catalogueCodec(StreamKind kind, int formatIndex, QStringView label)
{
    // Both calls get the same kind, format and showAll value, since a position means something
    // only in the list it was found in. A label that is not found becomes position 0.
    return codecAt(kind, formatIndex, false, findCodecByLabel(kind, formatIndex, false, label).value_or(0));
}

Preset presetOf(const BuiltinPreset &row)
{
    Preset preset {row.name.toString(), {}, true};
    Job &job = preset.job;
    job.formatKey = row.formatKey.toString();
    const int formatIndex = findFormatByKey(row.formatKey).value_or(-1);
    // A row whose codec resolves to none leaves the job's default choice in place, and its bitrate
    // is then not taken.
    if (const std::optional<JobCodec> codec = catalogueCodec(StreamKind::Video, formatIndex, row.videoCodec))
        job.video = VideoChoice {*codec, {}, {}, {}, row.videoBitrate.toString(), {}};
    if (const std::optional<JobCodec> codec = catalogueCodec(StreamKind::Audio, formatIndex, row.audioCodec))
        job.audio = AudioChoice {*codec, QStringLiteral("Default"), {}, row.audioBitrate.toString(), {}};
    return preset;
}

bool isBuiltinName(const QString &name)
{
    return std::ranges::any_of(builtinPresets, [&](const BuiltinPreset &row) {
        return row.name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

PresetReading refused(const QString &refusal)
{
    return {std::nullopt, refusal};
}

} // namespace

QList<Preset> builtinPresetList()
{
    QList<Preset> presets;
    for (const BuiltinPreset &row : builtinPresets)
        presets.append(presetOf(row));
    return presets;
}

QString presetNameRefusal(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("A preset needs a name.");
    // The size counts UTF-16 units: 63 pass, 64 are refused.
    if (name.size() >= presetNameCapacity)
        return QStringLiteral("A preset's name has at most %1 characters.").arg(presetNameCapacity - 1);
    if (std::ranges::any_of(name, [](QChar c) { return c.category() == QChar::Other_Control || c.isNull(); }))
        return QStringLiteral("A preset's name holds no control character.");
    if (isBuiltinName(name))
        return QStringLiteral("\"%1\" is the name of a built-in preset.").arg(name);
    return {};
}

QByteArray presetToJsonText(const Preset &preset)
{
    QJsonObject object = jobToJson(preset.job);
    for (QLatin1StringView key : {QLatin1StringView("source"), QLatin1StringView("outputFolder"),
                                  QLatin1StringView("outputSubfolder")})
        object.remove(key);
    object.insert(nameKey, preset.name);
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

PresetReading presetFromJsonText(QByteArrayView text)
{
    JobReading reading = jobFromJsonText(text);
    if (!reading.job)
        return refused(reading.refusal);
    Job &job = *reading.job;
    // The job reader leaves the name among the fields it does not know. Taking it out keeps it
    // from living on there beside Preset::name.
    const QJsonValue name = job.unknownFields.take(nameKey);
    if (!name.isString())
        return refused(QStringLiteral("The preset has no name."));
    const QString refusal = presetNameRefusal(name.toString());
    if (!refusal.isEmpty())
        return refused(refusal);
    job.sourcePath.clear();
    job.outputFolder.clear();
    job.outputSubfolder.clear();
    return {Preset {name.toString(), job, false}, {}};
}
