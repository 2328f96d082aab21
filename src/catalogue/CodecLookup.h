#pragma once

#include "catalogue/HardwareInterfaces.h"
#include "catalogue/OptionSets.h"

#include <QStringView>

#include <optional>

struct VideoCodecEntry;

// Codec lists by position, as the option panel shows them: position 0 is "Default";
// in profile mode position k >= 1 is the format's entry k - 1, in Show-all mode it is
// entry k of the catalogue-wide list. Positions outside a list find nothing.

enum class StreamKind { Video, Audio };

int codecListSize(StreamKind kind, int formatIndex, bool showAll);

// Empty outside the list.
QStringView codecLabel(StreamKind kind, int formatIndex, bool showAll, int position);

// The text written after "-vcodec" or "-acodec". None for "Default" and outside the
// list; an entry may also carry an empty argument (the codec is then left to ffmpeg).
std::optional<QStringView> codecArgument(StreamKind kind, int formatIndex, bool showAll, int position);

// The first position whose label is this one ("Default" is position 0); none when no
// entry of the list has it.
std::optional<int> findCodecByLabel(StreamKind kind, int formatIndex, bool showAll, QStringView label,
                                    Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);

// The option sets of a profile-mode position; none for "Default" and outside the list.
const VideoOptions *videoOptionsAt(int formatIndex, int position);
const AudioOptions *audioOptionsAt(int formatIndex, int position);

// The position the option panel preselects when a format is picked: the format's first
// codec, or "Default" in the catalogue-wide lists and where the format offers none.
int preselectedCodecPosition(StreamKind kind, int formatIndex, bool showAll);

// The hardware interface of a profile-mode video position; None for software entries,
// "Default" and outside the list.
HardwareInterface hardwareInterfaceAt(int formatIndex, int position);


// The name of the encoder in a codec entry's argument: its first word.
QStringView encoderNameOf(QStringView argument);

// The first video entry of the formats' own lists that names this encoder, or nullptr.
const VideoCodecEntry *firstEntryOfEncoder(QStringView encoder);

// The quality levels that the video codec at the position takes: its option set's range,
// or in Show-all mode the range of a format's entry with the same encoder. None for a
// codec that takes no level and outside the list.
std::optional<QualityRange> qualityRangeAt(int formatIndex, bool showAll, int position);

// The nearest position that lies inside the list.
int nearestCodecPosition(StreamKind kind, int formatIndex, bool showAll, int position);
