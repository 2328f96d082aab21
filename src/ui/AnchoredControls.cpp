/*
 * Moves and stretches registered controls as their dialog is resized. An event filter on the
 * dialog hands each new size to place, which works out every geometry from the rectangle recorded
 * by add, not from the current one, so repeated resizes add up no drift.
 */
#include "ui/AnchoredControls.h"

#include <QEvent>
#include <QResizeEvent>

namespace {

// Start and length of a control along one direction, when the dialog is `extra` larger.
std::pair<int, int> followed(Follow follow, int start, int length, int extra)
{
    switch (follow) {
    case Follow::Move:
        return {start + extra, length};
    case Follow::Grow:
        return {start, length + extra};
    case Follow::Stay:
        break;
    }
    return {start, length};
}

} // namespace

AnchoredControls::AnchoredControls(QWidget &dialog, QSize layoutSize) : QObject(&dialog), layoutSize(layoutSize)
{
    dialog.installEventFilter(this);
}

void AnchoredControls::add(QWidget &control, Anchor anchor)
{
    controls.push_back({&control, control.geometry(), anchor});
}

bool AnchoredControls::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == parent())
        place(static_cast<QResizeEvent *>(event)->size());
    // False lets the dialog handle the resize itself as well.
    return false;
}

// With a 400 x 300 layout and a 460 x 280 dialog, extra is 60 x 0: a control moving across shifts
// right by 60, and nothing changes vertically.
void AnchoredControls::place(QSize dialogSize) const
{
    // Smaller than the layout, the controls stay as laid out.
    const QSize extra = (dialogSize - layoutSize).expandedTo(QSize(0, 0));
    for (const AnchoredControl &anchored : controls) {
        // The QPointer turns null once its control is deleted; the entry stays and is passed over.
        if (!anchored.control)
            continue;
        const QRect &r = anchored.laidOut;
        const auto [x, width] = followed(anchored.anchor.across, r.x(), r.width(), extra.width());
        const auto [y, height] = followed(anchored.anchor.down, r.y(), r.height(), extra.height());
        anchored.control->setGeometry(x, y, width, height);
    }
}
