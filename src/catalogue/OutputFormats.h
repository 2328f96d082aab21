#pragma once

#include <QList>
#include <QStringView>

#include <array>
#include <optional>

// One output format: its key, what follows "-f" on the ffmpeg command line, the output
// file's extension and the name the user sees. The panel and tmc.cfg know a format by
// its index; everything kept apart from them (a job, a preset, a saved queue) by its key,
// which never changes once given, whatever place the format takes in the list.
//
// keptStreams: what the output keeps of the source, as ffmpeg options written after the
// format: which streams go in (every audio track, the subtitles, the attachments or the
// cover pictures the container can carry) and how subtitles and pictures are written.
// Empty leaves the choice to ffmpeg, which takes one stream of each kind.
struct OutputFormat
{
    QStringView key;
    QStringView formatArgument;
    QStringView extension;
    QStringView displayName;
    QStringView keptStreams = {};
};

// Capacities of the texts, terminator included.
inline constexpr qsizetype formatKeyCapacity = 16;
inline constexpr qsizetype formatArgumentCapacity = 34;
inline constexpr qsizetype extensionCapacity = 5;
inline constexpr qsizetype displayNameCapacity = 45;
inline constexpr qsizetype formatListTextCapacity = 49;

// The formats of the first catalogue keep their indexes, the formats added since come
// after them; the "Media Format" list shows the two groups apart.
inline constexpr int classicFormatCount = 51;
inline constexpr int outputFormatCount = 61;

extern const std::array<OutputFormat, outputFormatCount> outputFormats;

constexpr bool isValidFormatIndex(int index)
{
    return index >= 0 && index < outputFormatCount;
}

// The entry of the "Media Format" list: displayName, " (.", extension, ")".
// An index outside the table gives an empty text.
QStringView formatListText(int index);

// The format's name before its explanation in brackets: "MP3" for "MP3 (MPEG Audio
// Layer 3)". Empty outside the table.
QStringView shortFormatName(int index);

// The first format whose argument equals the text exactly (case-sensitive, whole text).
std::optional<int> findFormatByArgument(QStringView argument);

// The format with that key exactly (case-sensitive, whole text).
std::optional<int> findFormatByKey(QStringView key);

// The formats a name may mean: those whose ffmpeg argument is exactly the name ("avi",
// "ogg -vn"), else, ignoring case, those with that name ("MP3 (MPEG Audio Layer 3)"),
// list entry ("AVI (.avi)"), or part of the name before " (" ("MP3"). More than one is
// an ambiguous name ("matroska": MKV and MKA), which the user settles by a name.
QList<int> formatsNamed(QStringView name);
