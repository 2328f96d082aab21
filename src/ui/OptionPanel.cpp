#include "ui/OptionPanel.h"

#include "catalogue/ChannelChoices.h"
#include "catalogue/CodecLookup.h"
#include "catalogue/OutputFormats.h"
#include "catalogue/ShowAllLists.h"
#include "engine/converter/ConverterAdaptation.h"
#include "engine/converter/HardwareTrials.h"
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

// The entry that is preselected when it can work, else the next one that can, back to
// "Default" last; -1 when none can.
int firstWorkableEntry(const QComboBox *list, int preselected)
{
    const int count = list->count();
    for (int step = 0; step < count; ++step) {
        const int position = (preselected + step) % count;
        if (isEntryEnabled(list, position))
            return position;
    }
    return -1;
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
    const bool videoMoved = fillVideoCodecList() && !isShowAll();
    const bool restoringVideo = restoring && !videoMoved;
    fillVideoBitrates(restoringVideo);
    fillFrameRates(restoringVideo);
    fillFrameSizes(restoringVideo);
    const bool audioMoved = fillAudioCodecList() && !isShowAll();
    const bool restoringAudio = restoring && !audioMoved;
    fillAudioBitrates(restoringAudio);
    fillSampleRates(restoringAudio);
    fillChannels(restoringAudio);
}

void OptionPanel::applyConfiguration()
{
    if (!configuration.frameWidth.isEmpty() && !configuration.frameHeight.isEmpty())
        controls.frameSizeBox->setEditText(configuration.frameWidth + u'x' + configuration.frameHeight);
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

bool OptionPanel::fillVideoCodecList()
{
    return fillCodecList(controls.videoCodecList, StreamKind::Video, configuration.videoCodecIndex);
}

bool OptionPanel::fillAudioCodecList()
{
    return fillCodecList(controls.audioCodecList, StreamKind::Audio, configuration.audioCodecIndex);
}

bool OptionPanel::fillCodecList(QComboBox *list, StreamKind kind, qint32 &codecIndex)
{
    const int formatIndex = configuration.formatIndex;
    // In profile mode the format's first real codec replaces "Default" when it has one.
    if (codecIndex == 0)
        codecIndex = preselectedCodecPosition(kind, formatIndex, isShowAll());
    const int size = codecListSize(kind, formatIndex, isShowAll());
    for (int position = 0; position < size; ++position)
        list->addItem(codecLabel(kind, formatIndex, isShowAll(), position).toString());
    return settleCodecList(list, kind, codecIndex);
}

// Disables the entries that cannot work for the current format, each with its reason as
// tooltip, and selects codecIndex, moved first to the first entry that can work when it
// cannot. When no entry can work the choice stays, and so does the reason it gives.
// A hardware encoder that has not passed its trial is no entry at all: hidden and
// disabled, it keeps the positions of the entries after it.
bool OptionPanel::settleCodecList(QComboBox *list, StreamKind kind, qint32 &codecIndex)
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
    const int preselected = preselectedCodecPosition(kind, configuration.formatIndex, isShowAll());
    const int workable = isEntryEnabled(list, codecIndex) ? codecIndex : firstWorkableEntry(list, preselected);
    const bool moved = workable >= 0 && workable != codecIndex;
    if (moved)
        codecIndex = workable;
    list->setCurrentIndex(codecIndex);
    return moved;
}

void OptionPanel::fillVideoBitrates(bool restoring)
{
    showQualityLevels(controls.videoBitrateBox, valuesOf(selectedVideoOptions(), &VideoOptions::qualityLevels));
    if (restoring)
        return;
    if (const VideoOptions *options = selectedVideoOptions())
        controls.videoBitrateBox->setEditText(options->defaultBitrate.toString());
    copyBoxText(TextOption::VideoBitrate);
}

void OptionPanel::fillValueBox(QComboBox *box, std::span<const QStringView> showAllValues,
                               std::span<const QStringView> optionSetValues, bool restoring)
{
    const std::span<const QStringView> values = isShowAll() ? showAllValues : optionSetValues;
    for (QStringView value : values)
        box->addItem(value.toString());
    // The whole lists preselect nothing; an option set preselects its first value.
    const bool preselect = !isShowAll() && !restoring && !values.empty();
    box->setCurrentIndex(preselect ? 0 : -1);
}

void OptionPanel::fillTextOption(TextOption option, std::span<const QStringView> showAllValues,
                                 std::span<const QStringView> optionSetValues, bool restoring)
{
    fillValueBox(boxOf(option), showAllValues, optionSetValues, restoring);
    if (!restoring)
        copyBoxText(option);
}

void OptionPanel::fillFrameRates(bool restoring)
{
    fillTextOption(TextOption::FrameRate, allFrameRates,
                   valuesOf(selectedVideoOptions(), &VideoOptions::frameRates), restoring);
}

void OptionPanel::fillFrameSizes(bool restoring)
{
    fillValueBox(controls.frameSizeBox, allFrameSizes,
                 valuesOf(selectedVideoOptions(), &VideoOptions::frameSizes), restoring);
    if (!restoring)
        readSizeBox();
}

void OptionPanel::fillAudioBitrates(bool restoring)
{
    fillTextOption(TextOption::AudioBitrate, allAudioBitrates,
                   valuesOf(selectedAudioOptions(), &AudioOptions::bitrates), restoring);
}

void OptionPanel::fillSampleRates(bool restoring)
{
    fillTextOption(TextOption::SampleRate, allSampleRates,
                   valuesOf(selectedAudioOptions(), &AudioOptions::sampleRates), restoring);
}

void OptionPanel::fillChannels(bool restoring)
{
    // The same five choices for every codec: filled once, never emptied.
    if (controls.channelsList->count() == 0) {
        for (const ChannelChoice &choice : channelChoices)
            controls.channelsList->addItem(choice.label.toString());
    }
    if (restoring)
        return;
    if (const AudioOptions *options = selectedAudioOptions())
        controls.channelsList->setCurrentIndex(options->defaultChannels);
    configuration.channelsIndex = controls.channelsList->currentIndex();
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
    configuration.formatIndex = *format;
    // With the whole lists shown the format changes nothing else, except which of
    // their entries can work.
    if (isShowAll()) {
        settleCodecList(controls.videoCodecList, StreamKind::Video, configuration.videoCodecIndex);
        settleCodecList(controls.audioCodecList, StreamKind::Audio, configuration.audioCodecIndex);
        return;
    }
    configuration.videoCodecIndex = 0;
    configuration.audioCodecIndex = 0;
    refillOptionPanel(false);
}

void OptionPanel::onVideoCodecPicked(int position)
{
    configuration.videoCodecIndex = position;
    if (isShowAll())
        return;
    resetVideoGroup();
    // "Default" writes no video option, so the stored values stay as they are.
    if (position == 0)
        return;
    fillVideoBitrates(false);
    fillFrameRates(false);
    fillFrameSizes(false);
}

void OptionPanel::onAudioCodecPicked(int position)
{
    configuration.audioCodecIndex = position;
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
    configuration.showAll = ticked ? 1 : 0;
    configuration.formatIndex = 0;
    configuration.videoCodecIndex = 0;
    configuration.audioCodecIndex = 0;
    controls.formatList->setCurrentIndex(0);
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
