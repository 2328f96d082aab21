#include "ui/BannerView.h"

#include "ui/Artwork.h"

#include <QLabel>

using namespace std::chrono_literals;

BannerView::BannerView(QLabel &picture)
    : picture(picture)
    , stillPicture(bannerPicturePath)
{
    animation.setInterval(30ms);
    QObject::connect(&animation, &QTimer::timeout, &picture, [this] { step(); });
}

void BannerView::prepare()
{
    // Top row first, as the picture shows it: the animation appears the right way up.
    blended = stillPicture.toImage()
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
    picture.setPixmap(stillPicture);
}

void BannerView::step()
{
    plasma.blendOnto(blended.bits());
    picture.setPixmap(QPixmap::fromImage(blended));
}
