#pragma once

#include <QStyledItemDelegate>

// Draws a cell whose progress is shown (ListControlModel::progressRole) as a progress
// bar with its percentage, in place of the cell's text; every other cell as usual.
class ProgressDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

// The text on a bar: its percentage, none while it is still empty. A conversion
// running past the expected end shows more than 100.
QString progressText(int percent);
