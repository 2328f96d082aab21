/*
 * Prepares the second attempt for a conversion whose hardware encoder fails. softwareConfiguration
 * swaps the chosen codec entry for its software counterpart and translates a quality level;
 * softwareFallback then composes that command, fits it to the converter and points it at the
 * output already reserved. Each step that finds no counterpart or a refusal gives nothing, and the
 * conversion then has no second attempt.
 */
#include "engine/SoftwareFallback.h"

#include "catalogue/CodecLookup.h"
#include "engine/CommandLineBuilder.h"
#include "engine/CommandRendering.h"
#include "engine/ConverterAdaptation.h"
#include "settings/Configuration.h"

#include <algorithm>

namespace {

// The level of the same rank in the software encoder's list, where both lists have levels;
// the text as it was otherwise.
QString matchingLevel(const QString &chosen, const VideoOptions *hardware, const VideoOptions *software)
{
    if (!hardware || !software || software->qualityLevels.empty())
        return chosen;
    // The text has to equal a listed level apart from surrounding spaces; one that is not in the
    // hardware list gives the software encoder's default below.
    const auto found = std::ranges::find(hardware->qualityLevels, QStringView(chosen).trimmed());
    if (found == hardware->qualityLevels.end())
        return software->defaultBitrate.toString();
    // The rank is capped at the last software level: the fifth hardware level (index 4) against
    // three software levels gives min(4, 2) = 2, the third. The size is at least 1 here, as an
    // empty list has returned above.
    const std::size_t rank = std::min(std::size_t(found - hardware->qualityLevels.begin()),
                                      software->qualityLevels.size() - 1);
    return software->qualityLevels[rank].toString();
}

} // namespace

std::optional<Configuration> softwareConfiguration(const Configuration &configuration)
{
    // With Show All on there is no fallback, whichever codec is chosen.
    if (isShowAllOn(configuration))
        return std::nullopt;
    const std::optional<int> position = softwareFallbackPosition(configuration.formatIndex, configuration.videoCodecIndex);
    if (!position)
        return std::nullopt;
    Configuration software = configuration;
    software.videoCodecIndex = *position;
    // Only a quality level is translated; a bitrate means the same to both encoders and stays as
    // typed.
    if (QStringView(configuration.videoBitrate).trimmed().startsWith(qualityLevelPrefix, Qt::CaseInsensitive)) {
        // The hardware list is looked up through the untouched configuration, since the copy
        // already holds the software position.
        software.videoBitrate = matchingLevel(configuration.videoBitrate,
                                              videoOptionsAt(configuration.formatIndex, configuration.videoCodecIndex),
                                              videoOptionsAt(configuration.formatIndex, *position));
    }
    return software;
}

std::optional<ConversionFallback> softwareFallback(const Configuration &configuration, const QString &inputPath,
                                                   const QString &outputSubfolder, const QString &outputPath,
                                                   const ConverterCapabilities &converter, bool inputHasAudio)
{
    const std::optional<Configuration> software = softwareConfiguration(configuration);
    if (!software)
        return std::nullopt;
    StructuredCommand composed = buildCommandLine(*software, inputPath, outputSubfolder);
    ConverterAdaptation fitted = adaptToConverter(composed, converter, inputHasAudio);
    // A software command that the converter cannot run either is no fallback.
    if (!fitted.refusal.isEmpty())
        return std::nullopt;
    // Replaces the path the builder composed, so that the second attempt writes into the reserved
    // file and not beside it.
    composed.outputPath = fitted.command.outputPath = outputPath;
    const QString hardware = codecLabel(StreamKind::Video, configuration.formatIndex, false, configuration.videoCodecIndex).toString();
    // The composed command may have no video encoder; the name in the note is then empty.
    const QString encoder = composed.video.encoder ? composed.video.encoder->name : QString();
    const QString note = QStringLiteral("The hardware encoder %1 failed before converting anything; the file was "
                                        "converted again with the software encoder \"%2\".")
                             .arg(hardware, encoder);
    return ConversionFallback {renderCommand(composed, fitted.command), note};
}
