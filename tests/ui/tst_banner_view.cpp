#include "TestSupport.h"
#include "WindowUnderTest.h"

#include "app/ControlIds.h"
#include "engine/batch/JobScheduler.h"
#include "ui/Artwork.h"
#include "ui/BannerView.h"
#include "ui/PlasmaRoutine.h"

#include <QGroupBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

// The banner: the still picture, and the plasma that a run blends into a copy of it.

namespace {

QImage asPixels(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// What the picture control shows where its picture lies, at the top left of its
// contents, as painted with whatever lies over it.
QImage shownBy(QLabel &picture)
{
    const QRect banner(picture.contentsRect().topLeft(), QSize(CPlasmaRoutine::bannerWidth, CPlasmaRoutine::bannerHeight));
    return asPixels(picture.grab(banner).toImage());
}

// Counts the paints a widget gets.
class PaintCount final : public QObject
{
public:
    explicit PaintCount(QWidget &widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

class BannerViewTest : public QObject
{
    Q_OBJECT

private slots:
    // Each step shows the copy with one more frame blended in, the right way up; the end
    // of a run shows the picture, and the next run goes on from the blended copy.
    void blendsStepByStepAndGoesOnInTheNextRun()
    {
        QLabel picture;
        picture.setPixmap(QPixmap(bannerPicturePath));
        picture.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picture));
        BannerView banner(picture);
        banner.prepare();
        const QImage still = asPixels(QImage(bannerPicturePath));
        QCOMPARE(still.size(), QSize(100, 75));
        QCOMPARE(shownBy(picture), still);

        // The same plasma, worked out here on a copy of the picture.
        CPlasmaRoutine plasma;
        plasma.prepare();
        QImage expected = still.copy();
        for (int run = 0; run < 2; ++run) {
            for (int step = 0; step < 25; ++step) {
                banner.step();
                plasma.blendOnto(expected.bits());
                QCOMPARE(shownBy(picture), expected);
            }
            QVERIFY(expected != still);
            banner.stopAnimation();
            QCOMPARE(shownBy(picture), still);
        }
    }

    // A step paints the banner and nothing behind it: not the group box that holds it.
    void aStepPaintsTheBannerAlone()
    {
        QGroupBox box;
        QLabel picture(&box);
        picture.setPixmap(QPixmap(bannerPicturePath));
        picture.move(10, 20);
        box.resize(200, 150);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        BannerView banner(picture);
        banner.prepare();
        const PaintCount boxPaints(box);
        const PaintCount bannerPaints(picture);
        for (int step = 1; step <= 5; ++step) {
            banner.step();
            QTRY_COMPARE(bannerPaints.paints, step);
        }
        QCOMPARE(boxPaints.paints, 0);
    }

    // A real run of the window animates the banner until the run is stopped.
    void animatesWhileARunGoesOn()
    {
        QTemporaryDir media;
        const QString clip = makeTestClip(media.path(), "clip.avi", 1);
        WindowUnderTest w;
        Configuration configuration;
        configuration.outputFolder = media.path();
        w.startWith(configuration);
        w.files().appendRow(probedRow("clip.avi", clip));
        QLabel &picture = *w.control<QLabel>(ControlId::bannerPicture);
        const QImage still = asPixels(QImage(bannerPicturePath));

        const EnvironmentOverride silent("TAVRINMC_FFMPEG", writeStandIn(media.path(), "silent.sh", "exec sleep 600\n"));
        w.click(ControlId::conversionButton);
        QVERIFY(w.window().scheduler().isRunActive());
        QTRY_VERIFY(shownBy(picture) != still);
        w.click(ControlId::conversionButton);
        QVERIFY(!w.window().scheduler().isRunActive());
        QCOMPARE(shownBy(picture), still);
    }
};

QTEST_MAIN(BannerViewTest)
#include "tst_banner_view.moc"
