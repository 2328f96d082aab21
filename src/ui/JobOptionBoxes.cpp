#include "ui/JobOptionBoxes.h"

#include "engine/CropFilter.h"
#include "settings/Configuration.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

const QString timeHint = QStringLiteral("seconds (65.5), minutes and seconds (1:05) or hours, minutes and seconds "
                                        "(0:01:05.5)");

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
    trimStartBox.setToolTip(QStringLiteral("Where the output starts in the file: %1; empty for its start").arg(timeHint));
    trimEndBox.setToolTip(QStringLiteral("Where the output ends in the file: %1; empty for its end").arg(timeHint));
    cropBox.setToolTip(QStringLiteral("\"auto\" takes the black borders off; margins in pixels, top:bottom:left:right "
                                      "(\"0:0:140:140\"), take those off; empty for no crop"));
    cropBox.addItems({QString(), automaticCrop.toString()});
    // Only the user's typing and picks change the fields; show() sets the boxes alone.
    QObject::connect(&trimStartBox, &QLineEdit::textEdited, &trimStartBox,
                     [this](const QString &text) { this->configuration.jobOptions.trimStart = text; });
    QObject::connect(&trimEndBox, &QLineEdit::textEdited, &trimEndBox,
                     [this](const QString &text) { this->configuration.jobOptions.trimEnd = text; });
    QObject::connect(cropBox.lineEdit(), &QLineEdit::textEdited, &cropBox,
                     [this](const QString &text) { this->configuration.jobOptions.crop = text; });
    QObject::connect(&cropBox, &QComboBox::activated, &cropBox,
                     [this](int position) { this->configuration.jobOptions.crop = this->cropBox.itemText(position); });
}

void JobOptionBoxes::show()
{
    trimStartBox.setText(configuration.jobOptions.trimStart);
    trimEndBox.setText(configuration.jobOptions.trimEnd);
    cropBox.setEditText(configuration.jobOptions.crop);
}
