#pragma once

#include <QStringView>

#include <array>
#include <optional>

// The "Channels" list, the same in both modes. The value is what "-ac" receives;
// -1 writes nothing and 0 writes "-an".
struct ChannelChoice
{
    QStringView label;
    int value;
};

inline constexpr qsizetype channelLabelCapacity = 15;

inline constexpr std::array<ChannelChoice, 5> channelChoices {{
    {u"Default", -1},
    {u"No Audio", 0},
    {u"Mono", 1},
    {u"Stereo", 2},
    {u"Surround", 6},
}};

inline constexpr int defaultChannelValue = -1;

// The value behind a list position; a position outside the list writes nothing.
constexpr int channelValue(int channelsIndex)
{
    if (channelsIndex < 0 || channelsIndex >= int(channelChoices.size()))
        return defaultChannelValue;
    return channelChoices[std::size_t(channelsIndex)].value;
}

// The position of the choice with this label; none when no choice has it.
std::optional<int> findChannelChoice(QStringView label, Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);
