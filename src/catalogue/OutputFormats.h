#pragma once

#include <QStringView>

#include <array>
#include <optional>

// One output format: what follows "-f" on the ffmpeg command line, the output
// file's extension and the name the user sees. A format is known by its index.
struct OutputFormat
{
    QStringView formatArgument;
    QStringView extension;
    QStringView displayName;
};

// Capacities of the three texts, terminator included.
inline constexpr qsizetype formatArgumentCapacity = 34;
inline constexpr qsizetype extensionCapacity = 5;
inline constexpr qsizetype displayNameCapacity = 45;
inline constexpr qsizetype formatListTextCapacity = 49;

inline constexpr int outputFormatCount = 51;

extern const std::array<OutputFormat, outputFormatCount> outputFormats;

constexpr bool isValidFormatIndex(int index)
{
    return index >= 0 && index < outputFormatCount;
}

// The entry of the "Media Format" list: displayName, " (.", extension, ")".
// An index outside the table gives an empty text.
QStringView formatListText(int index);

// The first format whose argument equals the text exactly (case-sensitive, whole text).
std::optional<int> findFormatByArgument(QStringView argument);
