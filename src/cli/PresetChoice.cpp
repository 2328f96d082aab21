/*
 * Settles the configuration a conversion starts from and lists the presets as text. The base is a
 * fresh Configuration or the window's stored one, and at most one preset is then applied over it.
 * A request that cannot start comes back with an empty configuration and a usageError, so the
 * caller has to look at the error first.
 */
#include "cli/PresetChoice.h"

#include "catalogue/BuiltinPresets.h"
#include "catalogue/OutputFormats.h"
#include "job/PanelJob.h"
#include "settings/ConfigurationFile.h"
#include "settings/JobOptionsJson.h"

#include <QFileInfo>
#include <QStringList>

namespace {

QString codecText(const JobCodec &codec, const QString &value)
{
    // A label "MP3" with the value "192k" gives "MP3 192k"; without a value the label stands
    // alone.
    return value.isEmpty() ? codec.label : QStringLiteral("%1 %2").arg(codec.label, value);
}

QString codecsText(const Job &job)
{
    QStringList codecs;
    if (job.video)
        codecs << codecText(job.video->codec, job.video->bitrate);
    if (job.audio)
        codecs << codecText(job.audio->codec, job.audio->bitrate);
    return codecs.isEmpty() ? QStringLiteral("streams copied") : codecs.join(QStringLiteral(" + "));
}

struct PresetPick
{
    // Either the preset is set or usageError says why not.
    std::optional<Preset> preset;
    QString usageError;
};

PresetPick pickPreset(const QString &given, const PresetList &presets)
{
    // An existing file wins over a listed preset of the same name. If it cannot be read as a
    // preset, that is an error; the list is not tried after it.
    if (QFileInfo::exists(given)) {
        const PresetReading reading = readPresetFile(given);
        if (!reading.preset)
            return {std::nullopt, QStringLiteral("the preset file '%1' cannot be used: %2").arg(given, reading.refusal)};
        return {reading.preset, {}};
    }
    if (const Preset *preset = findPreset(presets.presets, given))
        return {*preset, {}};
    return {std::nullopt, QStringLiteral("unknown preset '%1' for --preset (see --list-presets)").arg(given)};
}

} // namespace

StartingChoices startingChoices(const CliRequest &request, const PresetList &presets)
{
    if (request.has(CliOption::NoConfig) && request.has(CliOption::WindowSettings))
        return {{}, QStringLiteral("--no-config and --window-settings cannot be given together")};
    // Read, never written: the window keeps its settings.
    StartingChoices start {request.has(CliOption::WindowSettings) ? loadConfiguration(configurationPath()) : Configuration {}, {}};
    if (request.has(CliOption::WindowSettings))
        start.configuration.jobOptions = loadJobOptions(jobOptionsPath(configurationPath()));
    std::optional<Preset> preset;
    if (const std::optional<QString> given = request.value(CliOption::Preset)) {
        PresetPick pick = pickPreset(*given, presets);
        if (!pick.preset)
            return {{}, pick.usageError};
        preset = std::move(pick.preset);
    } else if (!request.has(CliOption::Format) && !request.has(CliOption::WindowSettings)) {
        // Reached only without --preset, --format and --window-settings. With --format alone no
        // preset is applied, and the fresh settings stay as they are.
        preset = builtinPresetList().at(qsizetype(defaultBuiltinPreset));
    }
    // The job is applied to the configuration in place; on failure that configuration is dropped
    // and an empty one returned.
    if (preset && !applyJob(preset->job, start.configuration))
        return {{}, QStringLiteral("the preset '%1' names a format this program does not know").arg(preset->name)};
    return start;
}

QString presetListing(const QList<Preset> &presets)
{
    QString listing;
    for (const Preset &preset : presets) {
        // A preset whose format is not in the catalogue is still listed, under its raw format key.
        const std::optional<int> format = findFormatByKey(preset.job.formatKey);
        listing += QStringLiteral("%1\t%2\t%3\t%4\n")
                       .arg(preset.name, format ? formatListText(*format).toString() : preset.job.formatKey,
                            codecsText(preset.job), preset.builtIn ? QStringLiteral("built-in") : QStringLiteral("user"));
    }
    return listing;
}
