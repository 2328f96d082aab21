#include "ui/BannerView.h"

#include "ui/Artwork.h"

#include <QLabel>

BannerView::BannerView(QLabel &picture)
    : picture(picture)
    , stillPicture(bannerPicturePath)
{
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

void BannerView::step()
{
    plasma.blendOnto(blended.bits());
    picture.setPixmap(QPixmap::fromImage(blended));
}

void BannerView::showStillPicture()
{
    picture.setPixmap(stillPicture);
}
