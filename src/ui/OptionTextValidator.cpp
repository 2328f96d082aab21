/*
 * Refuses input to a line edit when its text fails a given test or would be too wide to show
 * without scrolling. The width is measured anew at each validation, so a resized field or changed
 * font counts at the next edit.
 */
#include "ui/OptionTextValidator.h"

#include "settings/Configuration.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// QLineEdit keeps this margin on either side of its text.
constexpr int lineEditTextMargin = 2;
constexpr int textCursorWidth = 1;

} // namespace

// The edit is also the parent and deletes the validator; a null accepts falls back to
// isTypeableOptionText.
OptionTextValidator::OptionTextValidator(QLineEdit *edit, bool (*accepts)(QStringView))
    : QValidator(edit)
    , edit(edit)
    , accepts(accepts ? accepts : isTypeableOptionText)
{
}

QValidator::State OptionTextValidator::validate(QString &input, int &) const
{
    return accepts(input) && fitsVisibleWidth(*edit, input) ? Acceptable : Invalid;
}

bool OptionTextValidator::fitsVisibleWidth(const QLineEdit &edit, const QString &text)
{
    // The field scrolls once the cursor behind the text would leave its visible part.
    const qreal textWidth = QFontMetricsF(edit.font()).horizontalAdvance(text);
    // Rounded up, so a text 40.2 pixels wide needs 41 plus 1 for the cursor.
    return qCeil(textWidth) + textCursorWidth <= visibleTextWidth(edit);
}

int OptionTextValidator::visibleTextWidth(const QLineEdit &edit)
{
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.contentsRect();
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit)
                               .marginsRemoved(edit.textMargins());
    // The margin counts on both sides: 100 pixels leave 96.
    return contents.width() - 2 * lineEditTextMargin;
}
