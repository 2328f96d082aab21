#include "settings/Configuration.h"

#include "catalogue/ChannelChoices.h"
#include "catalogue/CodecLookup.h"
#include "catalogue/OutputFormats.h"

#include <algorithm>

void setDefaultConfiguration(Configuration &configuration)
{
    configuration = Configuration {};
}

bool isShowAllOn(const Configuration &configuration)
{
    return configuration.showAll == 1;
}

void bringWithinBounds(Configuration &configuration)
{
    if (!isValidFormatIndex(configuration.formatIndex))
        configuration.formatIndex = Configuration {}.formatIndex;

    const bool showAll = isShowAllOn(configuration);
    configuration.videoCodecIndex = nearestCodecPosition(StreamKind::Video, configuration.formatIndex,
                                                         showAll, configuration.videoCodecIndex);
    configuration.audioCodecIndex = nearestCodecPosition(StreamKind::Audio, configuration.formatIndex,
                                                         showAll, configuration.audioCodecIndex);
    configuration.channelsIndex =
        std::clamp(configuration.channelsIndex, 0, int(channelChoices.size()) - 1);

    // The size box shows width, "x" and height within one option field.
    const bool sizeShown = !configuration.frameWidth.isEmpty() && !configuration.frameHeight.isEmpty();
    if (sizeShown
        && configuration.frameWidth.size() + 1 + configuration.frameHeight.size() >= optionFieldCapacity) {
        configuration.frameWidth.clear();
        configuration.frameHeight.clear();
    }
}
