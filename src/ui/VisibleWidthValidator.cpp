#include "ui/VisibleWidthValidator.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// QLineEdit keeps this margin on either side of its text.
constexpr int lineEditTextMargin = 2;

} // namespace

VisibleWidthValidator::VisibleWidthValidator(QLineEdit *edit)
    : QValidator(edit)
    , edit(edit)
{
}

QValidator::State VisibleWidthValidator::validate(QString &input, int &) const
{
    // The field scrolls as soon as the text and the cursor behind it no longer fit.
    const QFontMetrics metrics = edit->fontMetrics();
    const int needed = metrics.horizontalAdvance(input) + 1 + qMax(0, -metrics.minLeftBearing())
        + qMax(0, -metrics.minRightBearing());
    return needed <= visibleTextWidth(*edit) ? Acceptable : Invalid;
}

int VisibleWidthValidator::visibleTextWidth(const QLineEdit &edit)
{
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.contentsRect();
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit)
                               .marginsRemoved(edit.textMargins());
    return contents.width() - 2 * lineEditTextMargin;
}
