/*
 * Lets the user pick or type a pattern for output names and previews it on the first selected row.
 * The pattern lives in the shared configuration: showPattern copies it into the box,
 * onPatternChanged copies it back, and both end in showExample, which reads the configuration and
 * never the box. The widgets, list and configuration are held by reference and must outlive this
 * object.
 */
#include "ui/NamePatternBox.h"

#include "engine/command/CommandLineBuilder.h"
#include "engine/command/OutputNaming.h"
#include "job/PanelJob.h"
#include "list/ConversionList.h"
#include "settings/Configuration.h"
#include "ui/ListControl.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Empty first: outputs named after their sources.
constexpr QStringView readyPatterns[] {
    u"",
    u"{artist}/{album}/{track:02} {title}",
    u"{artist} - {title}",
    u"{albumartist}/{year} - {album}/{disc}-{track:02} {title}",
    u"{folder}/{filename}",
};

} // namespace

NamePatternBox::NamePatternBox(QComboBox &box, QLabel &example, const ListControl &view, const ConversionList &list,
                               Configuration &configuration)
    : box(box)
    , example(example)
    , view(view)
    , list(list)
    , configuration(configuration)
{
    for (QStringView pattern : readyPatterns)
        box.addItem(pattern.toString());
    // The box must already be editable, as lineEdit returns null otherwise.
    box.lineEdit()->setMaxLength(int(namePatternCapacity - 1));
    box.lineEdit()->setPlaceholderText(QStringLiteral("named after the source"));
    box.setToolTip(QStringLiteral("Output names from tags and path: {artist} {albumartist} {album} {title} "
                                  "{track} {disc} {year} {genre} {filename} {folder}; \"/\" makes folders, "
                                  "{track:02} writes two digits. Empty: named after the source."));
    // Tag texts may contain angle brackets; they are to appear as written, not as markup.
    example.setTextFormat(Qt::PlainText);
}

void NamePatternBox::showPattern()
{
    box.setEditText(configuration.jobOptions.namePattern);
    showExample();
}

void NamePatternBox::onPatternChanged()
{
    configuration.jobOptions.namePattern = box.currentText();
    showExample();
}

void NamePatternBox::showExample()
{
    const int row = view.selectedRow();
    // Stays empty, which clears the example, when the pattern is accepted but no row is selected.
    QString text;
    if (const QString refusal = namePatternRefusal(configuration.jobOptions.namePattern); !refusal.isEmpty()) {
        text = QStringLiteral("Not a pattern: %1").arg(refusal);
    } else if (row >= 0 && row < list.rows().count()) {
        const ConversionRow &shown = list.rows().at(row);
        // A copy, so that the row's paths can be filled in without changing its stored settings.
        Job job = shown.ownJob.value_or(jobFromConfiguration(configuration));
        job.sourcePath = shown.inputPath;
        job.outputSubfolder = shown.outputSubfolder;
        // The job may carry the row's own pattern, which the check above did not see.
        const QString failure = namePatternFailure(job.options.namePattern);
        text = failure.isEmpty() ? QStringLiteral("→ ") + makeOutputName(job, shown.media) : failure;
    }
    example.setText(text);
    example.setToolTip(text);
}
