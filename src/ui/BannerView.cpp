#include "ui/BannerView.h"

#include "ui/Artwork.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

using namespace std::chrono_literals;

BannerView::BannerView(QLabel &picture)
    : picture(picture)
{
    animation.setInterval(30ms);
    QObject::connect(&animation, &QTimer::timeout, this, [this] { step(); });
    picture.installEventFilter(this);
    // Opaque, so that a step repaints the control alone rather than, beneath it, the
    // group box and whatever else lies behind.
    picture.setAutoFillBackground(true);
}

void BannerView::prepare()
{
    // Top row first, as the picture shows it: the animation appears the right way up.
    blended = QImage(bannerPicturePath)
                  .scaled(CPlasmaRoutine::bannerWidth, CPlasmaRoutine::bannerHeight)
                  .convertToFormat(QImage::Format_RGB32);
    Q_ASSERT(blended.bytesPerLine() == CPlasmaRoutine::bannerRowBytes);
    plasma.prepare();
}

void BannerView::startAnimation()
{
    animation.start();
}

void BannerView::stopAnimation()
{
    animation.stop();
    showsBlended = false;
    picture.update(bannerRect());
}

void BannerView::step()
{
    plasma.blendOnto(blended.bits());
    showsBlended = true;
    picture.update(bannerRect());
}

bool BannerView::eventFilter(QObject *watched, QEvent *event)
{
    if (!showsBlended || watched != &picture || event->type() != QEvent::Paint)
        return false;
    // A step repaints the banner alone; any other paint (the control exposed) draws the
    // control and its frame first.
    if (!bannerRect().contains(static_cast<QPaintEvent *>(event)->rect()))
        static_cast<QObject &>(picture).event(event);
    QPainter painter(&picture);
    painter.setClipRect(picture.contentsRect());
    painter.drawImage(bannerRect().topLeft(), blended);
    return true;
}

// Where the control shows its picture: the top left of its contents.
QRect BannerView::bannerRect() const
{
    return {picture.contentsRect().topLeft(), blended.size()};
}
