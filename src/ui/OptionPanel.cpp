#include "ui/OptionPanel.h"

#include "catalogue/ChannelChoices.h"
#include "catalogue/CodecLookup.h"
#include "catalogue/OutputFormats.h"
#include "catalogue/ShowAllLists.h"
#include "engine/converter/ConverterAdaptation.h"
#include "engine/converter/HardwareTrials.h"
#include "settings/PanelPicks.h"
#include "text/DecimalText.h"
#include "ui/FormatListPositions.h"
#include "ui/OptionTextValidator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListView>
#include <QStandardItemModel>

namespace {

// A box's text as an option field holds it.
QString fieldText(const QString &text)
{
    return text.left(optionFieldCapacity - 1);
}

bool hasCodecs(StreamKind kind, int formatIndex)
{
    return codecListSize(kind, formatIndex, false) > 1;
}

bool isEntryEnabled(const QComboBox *list, int position)
{
    return list->model()->index(position, 0).flags().testFlag(Qt::ItemIsEnabled);
}

void setGroupEnabled(std::initializer_list<QWidget *> group, bool enabled)
{
    for (QWidget *control : group)
        control->setEnabled(enabled);
}

// A list of values of an option set, none without a set.
template <typename Options>
std::span<const QStringView> valuesOf(const Options *options, std::span<const QStringView> Options::*list)
{
    return options ? options->*list : std::span<const QStringView>();
}

// One list of bitrates serves every format and codec: it is filled once and never
// emptied. A codec that works to a quality offers its levels above it, which stay until
// a codec with other levels, or none, is chosen. Nothing is selected afterwards.
void showQualityLevels(QComboBox *box, std::span<const QStringView> levels)
{
    if (box->count() == 0) {
        for (QStringView bitrate : videoBitrateList)
            box->addItem(bitrate.toString());
        box->setCurrentIndex(-1);
    }
    const int shownLevels = box->count() - int(videoBitrateList.size());
    bool shown = shownLevels == int(levels.size());
    for (int i = 0; shown && i < shownLevels; ++i)
        shown = box->itemText(i) == levels[std::size_t(i)];
    if (shown)
        return;
    for (int i = 0; i < shownLevels; ++i)
        box->removeItem(0);
    for (std::size_t i = 0; i < levels.size(); ++i)
        box->insertItem(int(i), levels[i].toString());
    box->setCurrentIndex(-1);
}

// An empty list, entries and text.
void emptyBox(QComboBox *box)
{
    box->clear();
    box->clearEditText();
}

// The size box's text for the configuration's frame size; none unless both sides are set.
QString frameSizeText(const Configuration &c)
{
    if (c.frameWidth.isEmpty() || c.frameHeight.isEmpty())
        return {};
    return c.frameWidth + u'x' + c.frameHeight;
}

// A picked value as its box shows it: its entry selected, as the user sees a
// preselection; a value of no entry as text alone.
void showPickedValue(QComboBox *box, const QString &value)
{
    box->setCurrentIndex(box->findText(value));
    box->setEditText(value);
}

} // namespace

OptionPanel::OptionPanel(const OptionPanelControls &controls, Configuration &configuration,
                         const ConverterCapabilities &converter)
    : controls(controls)
    , configuration(configuration)
    , converter(converter)
{
    // The one box that also takes a quality level ("CRF 23").
    controls.videoBitrateBox->setValidator(
        new OptionTextValidator(controls.videoBitrateBox->lineEdit(), isTypeableVideoBitrateText));
}

bool OptionPanel::isShowAll() const
{
    return isShowAllOn(configuration);
}

const VideoOptions *OptionPanel::selectedVideoOptions() const
{
    if (isShowAll())
        return nullptr;
    return videoOptionsAt(configuration.formatIndex, configuration.videoCodecIndex);
}

const AudioOptions *OptionPanel::selectedAudioOptions() const
{
    if (isShowAll())
        return nullptr;
    return audioOptionsAt(configuration.formatIndex, configuration.audioCodecIndex);
}

QComboBox *OptionPanel::boxOf(TextOption option) const
{
    switch (option) {
    case TextOption::FrameRate:
        return controls.frameRateBox;
    case TextOption::VideoBitrate:
        return controls.videoBitrateBox;
    case TextOption::SampleRate:
        return controls.sampleRateBox;
    case TextOption::AudioBitrate:
        return controls.audioBitrateBox;
    }
    Q_UNREACHABLE();
}

QString &OptionPanel::fieldOf(TextOption option) const
{
    switch (option) {
    case TextOption::FrameRate:
        return configuration.frameRate;
    case TextOption::VideoBitrate:
        return configuration.videoBitrate;
    case TextOption::SampleRate:
        return configuration.sampleRate;
    case TextOption::AudioBitrate:
        return configuration.audioBitrate;
    }
    Q_UNREACHABLE();
}

void OptionPanel::fillFormatList()
{
    for (int index = 0; index < outputFormatCount; ++index) {
        if (formatListPosition(index) != controls.formatList->count())
            controls.formatList->insertSeparator(controls.formatList->count());
        controls.formatList->addItem(formatListText(index).toString());
    }
    controls.formatList->setCurrentIndex(formatListPosition(configuration.formatIndex));
}

void OptionPanel::refillOptionPanel(bool restoring)
{
    controls.videoCodecList->clear();
    controls.audioCodecList->clear();
    resetVideoGroup();
    resetAudioGroup();
    // The video steps use the video codec position that its list may just have raised;
    // likewise the audio steps. A stored codec of a format's own list that cannot work
    // has given way to another, whose values are preselected instead of the stored ones.
    const bool videoMoved = fillCodecList(controls.videoCodecList, StreamKind::Video) && !isShowAll();
    const bool restoringVideo = restoring && !videoMoved;
    fillVideoBitrates(restoringVideo);
    fillFrameRates(restoringVideo);
    fillFrameSizes(restoringVideo);
    const bool audioMoved = fillCodecList(controls.audioCodecList, StreamKind::Audio) && !isShowAll();
    const bool restoringAudio = restoring && !audioMoved;
    fillAudioBitrates(restoringAudio);
    fillSampleRates(restoringAudio);
    fillChannels(restoringAudio);
}

void OptionPanel::applyConfiguration()
{
    if (const QString size = frameSizeText(configuration); !size.isEmpty())
        controls.frameSizeBox->setEditText(size);
    controls.frameRateBox->setEditText(configuration.frameRate);
    controls.videoBitrateBox->setEditText(configuration.videoBitrate);
    controls.channelsList->setCurrentIndex(configuration.channelsIndex);
    controls.sampleRateBox->setEditText(configuration.sampleRate);
    controls.audioBitrateBox->setEditText(configuration.audioBitrate);
    controls.showAllBox->setChecked(isShowAll());
}

void OptionPanel::showChoices()
{
    controls.formatList->setCurrentIndex(formatListPosition(configuration.formatIndex));
    refillOptionPanel(true);
    applyConfiguration();
}

void OptionPanel::resetVideoGroup()
{
    emptyBox(controls.frameSizeBox);
    emptyBox(controls.frameRateBox);
    controls.videoBitrateBox->clearEditText();
    setGroupEnabled({controls.videoCodecList, controls.frameSizeBox, controls.frameRateBox,
                     controls.videoBitrateBox},
                    isShowAll() || hasCodecs(StreamKind::Video, configuration.formatIndex));
}

void OptionPanel::resetAudioGroup()
{
    emptyBox(controls.sampleRateBox);
    emptyBox(controls.audioBitrateBox);
    // Shows "Default" without storing it: the stored channels stay for the next codec.
    if (configuration.audioCodecIndex == 0)
        controls.channelsList->setCurrentIndex(0);
    setGroupEnabled({controls.audioCodecList, controls.channelsList, controls.sampleRateBox,
                     controls.audioBitrateBox},
                    isShowAll() || hasCodecs(StreamKind::Audio, configuration.formatIndex));
}

bool OptionPanel::fillCodecList(QComboBox *list, StreamKind kind)
{
    const int formatIndex = configuration.formatIndex;
    const int size = codecListSize(kind, formatIndex, isShowAll());
    for (int position = 0; position < size; ++position)
        list->addItem(codecLabel(kind, formatIndex, isShowAll(), position).toString());
    return settleCodecList(list, kind);
}

// Disables the entries that cannot work for the current format, each with its reason as
// tooltip, settles the configuration's codec on the entries left (settleCodec) and selects
// it. When no entry can work the choice stays, and so does the reason it gives.
// A hardware encoder that has not passed its trial is no entry at all: hidden and
// disabled, it keeps the positions of the entries after it.
bool OptionPanel::settleCodecList(QComboBox *list, StreamKind kind)
{
    auto *entries = qobject_cast<QStandardItemModel *>(list->model());
    auto *view = qobject_cast<QListView *>(list->view());
    for (int position = 0; position < list->count(); ++position) {
        const QString refusal = codecRefusal(kind, configuration.formatIndex, isShowAll(), position, converter);
        const bool offered = isShowAll() || kind == StreamKind::Audio
            || isOfferedVideoEntry(configuration.formatIndex, position, converter);
        entries->item(position)->setEnabled(offered && refusal.isEmpty());
        entries->item(position)->setToolTip(refusal);
        view->setRowHidden(position, !offered);
    }
    const CodecSettling settling =
        settleCodec(configuration, kind, [list](int position) { return isEntryEnabled(list, position); });
    list->setCurrentIndex(codecIndexOf(configuration, kind));
    return settling == CodecSettling::Moved;
}

void OptionPanel::fillVideoBitrates(bool restoring)
{
    showQualityLevels(controls.videoBitrateBox, valuesOf(selectedVideoOptions(), &VideoOptions::qualityLevels));
    // The text alone: the selection stays as the quality levels left it.
    if (!restoring)
        controls.videoBitrateBox->setEditText(configuration.videoBitrate);
}

void OptionPanel::fillValueBox(QComboBox *box, std::span<const QStringView> showAllValues,
                               std::span<const QStringView> optionSetValues, const QString &value, bool restoring)
{
    const std::span<const QStringView> values = isShowAll() ? showAllValues : optionSetValues;
    for (QStringView entry : values)
        box->addItem(entry.toString());
    if (restoring)
        box->setCurrentIndex(-1);
    else
        showPickedValue(box, value);
}

void OptionPanel::fillFrameRates(bool restoring)
{
    fillValueBox(controls.frameRateBox, allFrameRates, valuesOf(selectedVideoOptions(), &VideoOptions::frameRates),
                 configuration.frameRate, restoring);
}

void OptionPanel::fillFrameSizes(bool restoring)
{
    fillValueBox(controls.frameSizeBox, allFrameSizes, valuesOf(selectedVideoOptions(), &VideoOptions::frameSizes),
                 frameSizeText(configuration), restoring);
}

void OptionPanel::fillAudioBitrates(bool restoring)
{
    fillValueBox(controls.audioBitrateBox, allAudioBitrates, valuesOf(selectedAudioOptions(), &AudioOptions::bitrates),
                 configuration.audioBitrate, restoring);
}

void OptionPanel::fillSampleRates(bool restoring)
{
    fillValueBox(controls.sampleRateBox, allSampleRates, valuesOf(selectedAudioOptions(), &AudioOptions::sampleRates),
                 configuration.sampleRate, restoring);
}

void OptionPanel::fillChannels(bool restoring)
{
    // The same five choices for every codec: filled once, never emptied.
    if (controls.channelsList->count() == 0) {
        for (const ChannelChoice &choice : channelChoices)
            controls.channelsList->addItem(choice.label.toString());
    }
    if (!restoring)
        controls.channelsList->setCurrentIndex(configuration.channelsIndex);
}

void OptionPanel::copyBoxText(TextOption option)
{
    fieldOf(option) = fieldText(boxOf(option)->currentText());
}

void OptionPanel::readSizeBox()
{
    const QString text = fieldText(controls.frameSizeBox->currentText());
    if (text.isEmpty()) {
        configuration.frameWidth.clear();
        configuration.frameHeight.clear();
        return;
    }
    // While the user types, the fields follow the last text that formed a size.
    const qsizetype x = text.indexOf(u'x');
    if (x <= 0 || x == text.size() - 1)
        return;
    const int width = readDecimalInteger(QStringView(text).left(x));
    const int height = readDecimalInteger(QStringView(text).mid(x + 1));
    if (width == 0 || height == 0)
        return;
    configuration.frameWidth = QString::number(width);
    configuration.frameHeight = QString::number(height);
}

void OptionPanel::onFormatPicked(int position)
{
    const std::optional<int> format = formatAtListPosition(position);
    if (!format)
        return;
    pickFormat(configuration, *format);
    // With the whole lists shown the format changes nothing else, except which of
    // their entries can work.
    if (isShowAll()) {
        settleCodecList(controls.videoCodecList, StreamKind::Video);
        settleCodecList(controls.audioCodecList, StreamKind::Audio);
        return;
    }
    refillOptionPanel(false);
}

void OptionPanel::onVideoCodecPicked(int position)
{
    pickCodec(configuration, StreamKind::Video, position);
    if (isShowAll())
        return;
    resetVideoGroup();
    // "Default" writes no video option: its boxes stay empty, and the stored values as they are.
    if (position == 0)
        return;
    fillVideoBitrates(false);
    fillFrameRates(false);
    fillFrameSizes(false);
}

void OptionPanel::onAudioCodecPicked(int position)
{
    pickCodec(configuration, StreamKind::Audio, position);
    if (isShowAll())
        return;
    resetAudioGroup();
    if (position == 0)
        return;
    fillAudioBitrates(false);
    fillSampleRates(false);
    fillChannels(false);
}

void OptionPanel::onShowAllClicked(bool ticked)
{
    pickShowAll(configuration, ticked);
    // The new lists start from the first format.
    pickFormat(configuration, 0);
    controls.formatList->setCurrentIndex(formatListPosition(configuration.formatIndex));
    refillOptionPanel(false);
}

void OptionPanel::onTextOptionPicked(TextOption option, int position)
{
    // The box's own text follows the pick only after this notification.
    fieldOf(option) = fieldText(boxOf(option)->itemText(position));
}

void OptionPanel::onChannelsPicked(int position)
{
    configuration.channelsIndex = position;
}

void OptionPanel::onFrameSizePicked(int position)
{
    setFrameSize(configuration, controls.frameSizeBox->itemText(position));
}

void OptionPanel::onTextOptionEdited(TextOption option)
{
    copyBoxText(option);
}

void OptionPanel::onFrameSizeEdited()
{
    readSizeBox();
}
