#pragma once

#include <QStyledItemDelegate>

// Draws a cell that has a progress (ConversionList::progressRole) as a progress bar with
// its percentage, in place of the cell's text; every other cell as usual.
class ProgressDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};
