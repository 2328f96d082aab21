#pragma once

#include "catalogue/CodecLookup.h"
#include "catalogue/OptionSets.h"
#include "settings/Configuration.h"

#include <span>

class QCheckBox;
class QComboBox;
struct ConverterCapabilities;

// The controls of the option panel, owned by the main window.
struct OptionPanelControls
{
    QComboBox *formatList;
    QComboBox *videoCodecList;
    QComboBox *audioCodecList;
    QCheckBox *showAllBox;
    QComboBox *frameSizeBox;
    QComboBox *frameRateBox;
    QComboBox *videoBitrateBox;
    QComboBox *channelsList;
    QComboBox *sampleRateBox;
    QComboBox *audioBitrateBox;
};

// The upper part of the main window: the format, the codecs and their options. It
// offers the catalogue's choices for the chosen format and codecs (or, with "Show all",
// the whole lists) and keeps the option fields of the Configuration equal to what the
// user picked or typed; the command line is built from those fields alone. A pick changes
// the Configuration as the panel's picks do (PanelPicks.h), defaults preselected, and the
// panel then shows it.
//
// Codec entries that cannot work for the format with the installed converter are shown
// disabled, in their places, with a tooltip that says why; a preselection or a stored
// choice that cannot work gives way to the first entry that can, with that entry's
// values. With a converter that has everything, nothing is disabled.
//
// The handlers are for the user's own picks, typing and clicks. What the panel does to
// its controls itself must run none of them, so the window connects them to signals
// that only the user causes (QComboBox::activated, QLineEdit::textEdited,
// QCheckBox::clicked); typed text reaches the fields through them alone.
class OptionPanel
{
public:
    // The boxes whose text is stored as it is shown.
    enum class TextOption { FrameRate, VideoBitrate, SampleRate, AudioBitrate };

    OptionPanel(const OptionPanelControls &controls, Configuration &configuration,
                const ConverterCapabilities &converter);

    // Start-up, in this order: the format list, the lists for the stored choices with
    // restoring set (the stored values survive), then the stored values shown. The format
    // list shows a separator before the formats added to the first catalogue; the handlers
    // take list positions and store format indexes (FormatListPositions.h).
    void fillFormatList();
    // restoring: true only at start-up, when the fields hold the loaded configuration.
    void refillOptionPanel(bool restoring);
    void applyConfiguration();
    // After the choices changed all at once (a preset chosen): the format list, the lists
    // for the new choices and their values, as at start-up.
    void showChoices();

    void onFormatPicked(int position);
    void onVideoCodecPicked(int position);
    void onAudioCodecPicked(int position);
    void onShowAllClicked(bool ticked);
    void onTextOptionPicked(TextOption option, int position);
    void onChannelsPicked(int position);
    void onFrameSizePicked(int position);
    void onTextOptionEdited(TextOption option);
    void onFrameSizeEdited();

private:
    bool isShowAll() const;
    const VideoOptions *selectedVideoOptions() const;
    const AudioOptions *selectedAudioOptions() const;
    QComboBox *boxOf(TextOption option) const;
    QString &fieldOf(TextOption option) const;

    void resetVideoGroup();
    void resetAudioGroup();
    // Each returns true when the codec it was to select could not work and gave way.
    bool fillCodecList(QComboBox *list, StreamKind kind);
    bool settleCodecList(QComboBox *list, StreamKind kind);
    // restoring: the boxes get their entries only, and applyConfiguration shows the
    // stored values; otherwise they show the values a pick left in the configuration.
    void fillVideoBitrates(bool restoring);
    void fillFrameRates(bool restoring);
    void fillFrameSizes(bool restoring);
    void fillAudioBitrates(bool restoring);
    void fillSampleRates(bool restoring);
    void fillChannels(bool restoring);
    void fillValueBox(QComboBox *box, std::span<const QStringView> showAllValues,
                      std::span<const QStringView> optionSetValues, const QString &value, bool restoring);
    void copyBoxText(TextOption option);
    void readSizeBox();

    OptionPanelControls controls;
    Configuration &configuration;
    const ConverterCapabilities &converter;
};
