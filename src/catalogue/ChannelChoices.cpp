/*
 * Searches the channel table from the front, so a position it returns is always valid for
 * channelValue.
 */
#include "catalogue/ChannelChoices.h"

std::optional<int> findChannelChoice(QStringView label, Qt::CaseSensitivity sensitivity)
{
    for (std::size_t position = 0; position < channelChoices.size(); ++position) {
        if (channelChoices[position].label.compare(label, sensitivity) == 0)
            return int(position);
    }
    return std::nullopt;
}
