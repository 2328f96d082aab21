/*
 * Paints cells that have a progress in layers: the style's empty item first, then the remaining
 * time at the right, then a progress bar in the room left over. sizeHint adds up the same margins,
 * inset and time width as paint, so a change to the layout of one must be made in the other.
 */
#include "ui/ProgressDelegate.h"

#include "list/ConversionList.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionProgressBar>

namespace {

constexpr int barInset = 2;

QStyle *styleOf(const QStyleOptionViewItem &option)
{
    // A view item option may come without a widget; the application's style then serves.
    return option.widget ? option.widget->style() : QApplication::style();
}

// The room the style keeps on either side of a cell's text.
int textMargin(const QStyleOptionViewItem &option)
{
    return styleOf(option)->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
}

// The width of the time beside the bar, with its margins; 0 without one. Times of up to
// ten hours take the same room, so that the bar keeps its length as the time changes.
int remainingTimeWidth(const QStyleOptionViewItem &option, const QString &remaining)
{
    if (remaining.isEmpty())
        return 0;
    // If the widest text takes 48 pixels and the margin is 3, the result is 48 + 2 × 3 = 54.
    const int widest = qMax(option.fontMetrics.horizontalAdvance(remaining),
                            option.fontMetrics.horizontalAdvance(QStringLiteral("0:00:00")));
    return widest + 2 * textMargin(option);
}

} // namespace

void ProgressDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    const QVariant progress = index.data(ConversionList::progressRole);
    if (!progress.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    // The cell's background and selection, without its text.
    QStyleOptionViewItem cell = option;
    // Fills in the index's own data, text included, so the text can be cleared only afterwards.
    initStyleOption(&cell, index);
    cell.text.clear();
    const QWidget *view = option.widget;
    QStyle *style = styleOf(option);
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);

    const QString remaining = index.data(ConversionList::remainingTimeRole).toString();
    QRect barArea = option.rect;
    if (!remaining.isEmpty()) {
        QRect timeArea = option.rect;
        // QRect::right() is the last pixel inside, hence the + 1. In a cell from 0 to 199 with a
        // time width of 54, the time starts at 146 and the bar's area ends at 145.
        timeArea.setLeft(option.rect.right() + 1 - remainingTimeWidth(option, remaining));
        barArea.setRight(timeArea.left() - 1);
        // The pen is restored afterwards, as the view goes on using this painter for other cells.
        painter->save();
        painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                    : QPalette::Text));
        painter->drawText(timeArea, Qt::AlignCenter, remaining);
        painter->restore();
    }

    const int percent = progress.toInt();
    QStyleOptionProgressBar bar;
    bar.rect = barArea.adjusted(barInset, barInset, -barInset, -barInset);
    bar.palette = option.palette;
    bar.fontMetrics = option.fontMetrics;
    bar.direction = option.direction;
    bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
    bar.minimum = 0;
    bar.maximum = 100;
    // A value outside the range is drawn as an empty or a full bar.
    bar.progress = qBound(bar.minimum, percent, bar.maximum);
    bar.text = progressText(percent);
    bar.textVisible = !bar.text.isEmpty();
    bar.textAlignment = Qt::AlignCenter;
    style->drawControl(QStyle::CE_ProgressBar, &bar, painter, view);
}

QSize ProgressDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (!index.data(ConversionList::progressRole).isValid())
        return size;
    // Measured at 100 percent, so the column need not widen as the progress grows. With a text of
    // 30 pixels, a margin of 3 and the inset of 2, this gives 30 + 2 × 5 = 40.
    const int fullBar = option.fontMetrics.horizontalAdvance(progressText(100)) + 2 * (textMargin(option) + barInset);
    size.setWidth(fullBar + remainingTimeWidth(option, index.data(ConversionList::remainingTimeRole).toString()));
    return size;
}
