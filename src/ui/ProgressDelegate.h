#pragma once

#include <QStyledItemDelegate>

// Draws a cell that has a progress (ConversionList::progressRole) as a progress bar with
// its percentage, in place of the cell's text, and beside the bar the time that the
// conversion still takes (ConversionList::remainingTimeRole); every other cell as usual.
class ProgressDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    // A progress cell needs room for a full bar's percentage and for the time beside it.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
