#include "ui/JobOptionBoxes.h"

#include "engine/CropFilter.h"
#include "settings/Configuration.h"
#include "text/TimeSpan.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

const QString timeHint = QStringLiteral("seconds (65.5), minutes and seconds (1:05) or hours, minutes and seconds "
                                        "(0:01:05.5)");
const QString startHint = QStringLiteral("Where the output starts in the file: %1; empty for its start").arg(timeHint);
const QString endHint = QStringLiteral("Where the output ends in the file: %1; empty for its end").arg(timeHint);
const QString cropHint = QStringLiteral("\"auto\" takes the black borders off; margins in pixels, "
                                        "top:bottom:left:right (\"0:0:140:140\"), take those off; empty for no crop");

} // namespace

JobOptionBoxes::JobOptionBoxes(QLineEdit &trimStartBox, QLineEdit &trimEndBox, QComboBox &cropBox,
                               Configuration &configuration)
    : trimStartBox(trimStartBox)
    , trimEndBox(trimEndBox)
    , cropBox(cropBox)
    , configuration(configuration)
{
    trimStartBox.setMaxLength(int(trimTimeCapacity - 1));
    trimEndBox.setMaxLength(int(trimTimeCapacity - 1));
    cropBox.lineEdit()->setMaxLength(int(cropTextCapacity - 1));
    cropBox.addItems({QString(), automaticCrop.toString()});
    // Only the user's typing and picks change the fields; show() sets the boxes alone.
    const auto keep = [this](QString JobOptions::*field, const QString &text) {
        this->configuration.jobOptions.*field = text;
        tellRefusals();
    };
    QObject::connect(&trimStartBox, &QLineEdit::textEdited, &trimStartBox,
                     [keep](const QString &text) { keep(&JobOptions::trimStart, text); });
    QObject::connect(&trimEndBox, &QLineEdit::textEdited, &trimEndBox,
                     [keep](const QString &text) { keep(&JobOptions::trimEnd, text); });
    QObject::connect(cropBox.lineEdit(), &QLineEdit::textEdited, &cropBox,
                     [keep](const QString &text) { keep(&JobOptions::crop, text); });
    QObject::connect(&cropBox, &QComboBox::activated, &cropBox,
                     [this, keep](int position) { keep(&JobOptions::crop, this->cropBox.itemText(position)); });
    tellRefusals();
}

void JobOptionBoxes::show()
{
    trimStartBox.setText(configuration.jobOptions.trimStart);
    trimEndBox.setText(configuration.jobOptions.trimEnd);
    cropBox.setEditText(configuration.jobOptions.crop);
    tellRefusals();
}

void JobOptionBoxes::tellRefusals()
{
    const JobOptions &options = configuration.jobOptions;
    const QString trimRefusal = readTimeSpan(options.trimStart, options.trimEnd).refusal;
    trimStartBox.setToolTip(trimRefusal.isEmpty() ? startHint : trimRefusal);
    trimEndBox.setToolTip(trimRefusal.isEmpty() ? endHint : trimRefusal);
    const QString cropWords = cropRefusal(options.crop, false);
    cropBox.setToolTip(cropWords.isEmpty() ? cropHint : cropWords);
}
