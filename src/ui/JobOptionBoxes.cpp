/*
 * Keeps a set of boxes and the job options of a configuration in step, in both directions. The
 * user's edits arrive through signals and go into the configuration's fields; after an edit of a
 * trim, crop or size box the tooltips are worked out again. The other way, show() fills the boxes,
 * and must be called whenever something else changes the configuration, as nothing here watches
 * for that.
 */
#include "ui/JobOptionBoxes.h"

#include "engine/command/CropFilter.h"
#include "engine/passes/TargetSize.h"
#include "settings/Configuration.h"
#include "text/SizeText.h"
#include "text/TimeSpan.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVariant>

namespace {

const QString timeHint = QStringLiteral("seconds (65.5), minutes and seconds (1:05) or hours, minutes and seconds "
                                        "(0:01:05.5)");
const QString startHint = QStringLiteral("Where the output starts in the file: %1; empty for its start").arg(timeHint);
const QString endHint = QStringLiteral("Where the output ends in the file: %1; empty for its end").arg(timeHint);
const QString cropHint = QStringLiteral("\"auto\" takes the black borders off; margins in pixels, "
                                        "top:bottom:left:right (\"0:0:140:140\"), take those off; empty for no crop");

const QString loudnessHint = QStringLiteral("Brings every output to one loudness (EBU R128), its true peak at most "
                                            "-1 dBTP: -23 LUFS for broadcast, -16 for podcasts, -14 for streaming");

struct LoudnessChoice
{
    QStringView label;
    QVariant lufs; // none: no normalisation
};

// Off has to stay first, as showLoudness selects position 0 when there is no target.
const LoudnessChoice loudnessChoices[] {
    {u"Off", QVariant()},
    {u"-23 LUFS", -23.0},
    {u"-16 LUFS", -16.0},
    {u"-14 LUFS", -14.0},
};

// "8 MB", "700 MiB": far fewer characters than this.
constexpr int targetSizeTextCapacity = 24;

} // namespace

// The connections belong to the boxes while their handlers use this object, so it must live for as
// long as the boxes can send signals. The configuration's values do not appear in the boxes until
// show() is called.
JobOptionBoxes::JobOptionBoxes(const JobOptionControls &boxes, Configuration &configuration)
    : boxes(boxes)
    , configuration(configuration)
{
    boxes.trimStart.setMaxLength(int(trimTimeCapacity - 1));
    boxes.trimEnd.setMaxLength(int(trimTimeCapacity - 1));
    // lineEdit() is null for a combo box that is not editable, so crop must be made editable
    // before it comes here.
    boxes.crop.lineEdit()->setMaxLength(int(cropTextCapacity - 1));
    boxes.crop.addItems({QString(), automaticCrop.toString()});
    // Only the user's typing and picks change the fields; show() sets the boxes alone.
    const auto keep = [this](QString JobOptions::*field, const QString &text) {
        this->configuration.jobOptions.*field = text;
        tellRefusals();
    };
    QObject::connect(&boxes.trimStart, &QLineEdit::textEdited, &boxes.trimStart,
                     [keep](const QString &text) { keep(&JobOptions::trimStart, text); });
    QObject::connect(&boxes.trimEnd, &QLineEdit::textEdited, &boxes.trimEnd,
                     [keep](const QString &text) { keep(&JobOptions::trimEnd, text); });
    QObject::connect(boxes.crop.lineEdit(), &QLineEdit::textEdited, &boxes.crop,
                     [keep](const QString &text) { keep(&JobOptions::crop, text); });
    // A pick from the list does not emit textEdited, so it needs its own connection. The handler
    // goes through this->boxes, the member, because the constructor's parameter of the same name
    // may be gone by then.
    QObject::connect(&boxes.crop, &QComboBox::activated, &boxes.crop,
                     [this, keep](int position) { keep(&JobOptions::crop, this->boxes.crop.itemText(position)); });
    for (const LoudnessChoice &choice : loudnessChoices)
        boxes.loudness.addItem(choice.label.toString(), choice.lufs);
    boxes.loudness.setToolTip(loudnessHint);
    QObject::connect(&boxes.loudness, &QComboBox::activated, &boxes.loudness, [this](int position) {
        const QVariant lufs = this->boxes.loudness.itemData(position);
        std::optional<LoudnessTarget> &loudness = this->configuration.jobOptions.loudness;
        if (!lufs.isValid()) {
            loudness.reset();
            return;
        }
        // The ceiling stays what it was: only the terminal program sets another.
        loudness = LoudnessTarget {lufs.toDouble(), loudness.value_or(LoudnessTarget {}).truePeakDbtp};
    });
    boxes.targetSize.setMaxLength(targetSizeTextCapacity);
    // Blank text clears the target, a readable size replaces it, and other text leaves the last
    // one in force. If 8 MB is set and the text becomes unreadable, 8 MB is still aimed at, and
    // the tooltip tells both.
    QObject::connect(&boxes.targetSize, &QLineEdit::textEdited, &boxes.targetSize, [this](const QString &text) {
        std::optional<qint64> &target = this->configuration.jobOptions.targetSizeBytes;
        if (text.trimmed().isEmpty())
            target.reset();
        else if (const std::optional<qint64> size = readSizeText(text))
            target = size;
        tellRefusals();
    });
    tellRefusals();
}

void JobOptionBoxes::show()
{
    boxes.trimStart.setText(configuration.jobOptions.trimStart);
    boxes.trimEnd.setText(configuration.jobOptions.trimEnd);
    boxes.crop.setEditText(configuration.jobOptions.crop);
    const std::optional<qint64> target = configuration.jobOptions.targetSizeBytes;
    boxes.targetSize.setText(target ? targetSizeText(*target) : QString());
    showLoudness();
    // Comes last, because the hint for the target size reads the text of its box.
    tellRefusals();
}

void JobOptionBoxes::showLoudness()
{
    const std::optional<LoudnessTarget> &loudness = configuration.jobOptions.loudness;
    if (!loudness) {
        boxes.loudness.setCurrentIndex(0); // "Off"
        return;
    }
    const QVariant lufs(loudness->integratedLufs);
    int position = boxes.loudness.findData(lufs);
    // A target of a preset or the terminal program that the list lacks joins it.
    if (position < 0) {
        // For a target of -18 a fifth entry, "-18 LUFS", goes in at position 4; the next search
        // finds it, so it is added once.
        boxes.loudness.addItem(QStringLiteral("%1 LUFS").arg(loudness->integratedLufs), lufs);
        position = boxes.loudness.count() - 1;
    }
    boxes.loudness.setCurrentIndex(position);
}

void JobOptionBoxes::tellRefusals()
{
    const JobOptions &options = configuration.jobOptions;
    // The two times are judged as a pair, so one refusal appears on both boxes.
    const QString trimRefusal = readTimeSpan(options.trimStart, options.trimEnd).refusal;
    boxes.trimStart.setToolTip(trimRefusal.isEmpty() ? startHint : trimRefusal);
    boxes.trimEnd.setToolTip(trimRefusal.isEmpty() ? endHint : trimRefusal);
    const QString cropWords = cropRefusal(options.crop, false);
    boxes.crop.setToolTip(cropWords.isEmpty() ? cropHint : cropWords);
    const std::optional<qint64> target = options.targetSizeBytes;
    // Blank text passes too, so that it gives just "No target size." without the warning in front.
    const bool typedSize = boxes.targetSize.text().trimmed().isEmpty() || readSizeText(boxes.targetSize.text());
    QString sizeWords = target ? QStringLiteral("Each video output aims at %1, encoded in two passes.")
                                     .arg(targetSizeText(*target))
                               : QStringLiteral("No target size.");
    if (!typedSize)
        sizeWords.prepend(QStringLiteral("Not a size yet (\"8MB\", \"700 MiB\", \"750kB\"). "));
    boxes.targetSize.setToolTip(sizeWords);
}
