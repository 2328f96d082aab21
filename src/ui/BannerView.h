#pragma once

#include "ui/PlasmaRoutine.h"

#include <QImage>
#include <QObject>
#include <QTimer>

class QLabel;

// The banner in the main window's picture control: its still picture, and while
// conversions run a colour plasma blended step by step into a 32-bit copy of it. The
// copy keeps what has been blended, so each run goes on from where the last one stopped.
//
// While the banner animates, the control's paints draw the copy straight from its pixels
// in place of the still picture, which the control keeps: a step converts, allocates and
// lays out nothing, and repaints the picture's pixels and nothing else.
class BannerView final : public QObject
{
public:
    // picture: the control that shows the banner, at its top left.
    explicit BannerView(QLabel &picture);

    // Once, at start-up: the copy of the still picture and the first plasma frame.
    void prepare();

    // A run began: a step every 30 ms until the animation stops.
    void startAnimation();
    // The run is over: the control shows the still picture again.
    void stopAnimation();

    // One step of the animation: the next frame blended into the copy, which is shown.
    void step();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRect bannerRect() const;

    QLabel &picture;
    QImage blended;
    bool showsBlended = false;
    CPlasmaRoutine plasma;
    QTimer animation;
};
