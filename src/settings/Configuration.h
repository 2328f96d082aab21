#pragma once

#include "settings/JobOptions.h"

#include <QString>
#include <QtGlobal>

enum class StreamKind;

// The user's choices and settings, live while the program runs and kept in tmc.cfg.
// The defaults select 3GP with H263 and AMR NB.
struct Configuration
{
    QString outputFolder;
    qint32 showAll = 0;
    qint32 formatIndex = 1;
    qint32 videoCodecIndex = 1;
    qint32 audioCodecIndex = 1;
    QString frameWidth = QStringLiteral("176");
    QString frameHeight = QStringLiteral("144");
    QString frameRate = QStringLiteral("15");
    QString videoBitrate = QStringLiteral("144");
    qint32 channelsIndex = 2;
    QString sampleRate = QStringLiteral("8000");
    QString audioBitrate = QStringLiteral("12.2");
    qint32 processLimit = 5;
    qint32 alwaysOnTop = 1;
    qint32 noExitPage = 0;
    qint32 contextMenuDisabled = 0;
    // Not in tmc.cfg, whose bytes hold the fields above alone: kept in a file of its own.
    JobOptions jobOptions;

    bool operator==(const Configuration &) const = default;
};

// Capacities of the text fields in UTF-16 units, terminator included.
inline constexpr qsizetype outputFolderCapacity = 1024;
inline constexpr qsizetype optionFieldCapacity = 20;

// How many conversions may run at once: at least one, and no more than a machine with
// many cores can use; more would only make every conversion slower.
inline constexpr qint32 smallestProcessLimit = 1;
inline constexpr qint32 largestProcessLimit = 64;

void setDefaultConfiguration(Configuration &configuration);

// The position of the configuration's codec of that kind.
qint32 &codecIndexOf(Configuration &configuration, StreamKind kind);

// The option panel offers the catalogue-wide lists only when the flag is exactly 1,
// the same test that ticks the "Show all" box.
bool isShowAllOn(const Configuration &configuration);

// Brings values that the program cannot use back within bounds: a format outside the
// catalogue takes the default, a codec or channels position the nearest one in its list,
// a size too long for the size box is dropped, the process limit is held between its
// smallest and largest value, and an option text that could not have been typed into
// its box takes the value the panel preselects for the chosen codec.
void bringWithinBounds(Configuration &configuration);

// The values the option panel preselects for the chosen codecs: the first entries of
// their option sets. Empty for "Default" and with the catalogue-wide lists.
struct PreselectedValues
{
    QString frameSize; // a size-box entry, "640x480"
    QString frameRate;
    QString videoBitrate;
    QString sampleRate;
    QString audioBitrate;
    qint32 channelsIndex = 0;
};

PreselectedValues preselectedValues(const Configuration &configuration);

// Whether the text could have been typed into an option box: option values hold no
// blank and no control character.
bool isTypeableOptionText(QStringView text);

// The same for the video bitrate box, the one box that also takes a quality level
// ("CRF 23"): its blank only parts the word from the number, which goes to ffmpeg alone.
bool isTypeableVideoBitrateText(QStringView text);

// The frame size of a size-box entry, "640x480"; an entry without "x" clears it.
void setFrameSize(Configuration &configuration, QStringView entry);
