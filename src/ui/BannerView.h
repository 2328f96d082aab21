#pragma once

#include "ui/PlasmaRoutine.h"

#include <QImage>
#include <QPixmap>
#include <QTimer>

class QLabel;

// The banner in the main window's picture control: its still picture, and while
// conversions run a colour plasma blended step by step into a 32-bit copy of it. The
// copy keeps what has been blended, so each run goes on from where the last one stopped.
class BannerView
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

private:
    QLabel &picture;
    QPixmap stillPicture;
    QImage blended;
    CPlasmaRoutine plasma;
    QTimer animation;
};
