#pragma once

#include <QString>
#include <QtGlobal>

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

    bool operator==(const Configuration &) const = default;
};

// Capacities of the text fields in UTF-16 units, terminator included.
inline constexpr qsizetype outputFolderCapacity = 1024;
inline constexpr qsizetype optionFieldCapacity = 20;

void setDefaultConfiguration(Configuration &configuration);

// The option panel offers the catalogue-wide lists only when the flag is exactly 1,
// the same test that ticks the "Show all" box.
bool isShowAllOn(const Configuration &configuration);

// Brings values that the option panel cannot show back into its lists: a format
// outside the catalogue takes the default, a codec or channels position the nearest
// one in its list, and a size too long for the size box is dropped.
void bringWithinBounds(Configuration &configuration);
