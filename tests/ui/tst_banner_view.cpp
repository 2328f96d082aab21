#include "WindowUnderTest.h"

#include "app/ControlIds.h"
#include "engine/JobScheduler.h"
#include "ui/Artwork.h"
#include "ui/PlasmaRoutine.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

// The banner of a real main window: the still picture, and the plasma that the run's
// banner timer blends into a copy of it.

namespace {

QImage asPixels(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

class BannerViewTest : public QObject
{
    Q_OBJECT

private slots:
    // Each step shows the copy with one more frame blended in, the right way up; the end
    // of a run shows the picture, and the next run goes on from the blended copy.
    void blendsStepByStepAndGoesOnInTheNextRun()
    {
        WindowUnderTest w;
        w.start();
        const QLabel *picture = w.control<QLabel>(ControlId::bannerPicture);
        const auto shown = [picture] { return asPixels(picture->pixmap().toImage()); };
        const QImage still = asPixels(QImage(bannerPicturePath));
        QCOMPARE(still.size(), QSize(100, 75));
        QCOMPARE(shown(), still);

        // The same plasma, worked out here on a copy of the picture.
        CPlasmaRoutine plasma;
        plasma.prepare();
        QImage expected = still.copy();
        JobScheduler &jobs = w.window().scheduler();
        for (int run = 0; run < 2; ++run) {
            for (int step = 0; step < 25; ++step) {
                jobs.OnTimer(JobScheduler::bannerTimerId);
                plasma.blendOnto(expected.bits());
                QCOMPARE(shown(), expected);
            }
            QVERIFY(expected != still);
            jobs.stopAllConversions();
            QCOMPARE(shown(), still);
        }
        // The scheduler's own timer does not touch the banner.
        jobs.OnTimer(JobScheduler::schedulerTimerId);
        QCOMPARE(shown(), still);
    }

    // A real run: its timer animates the banner until the run ends by itself.
    void animatesWhileARunGoesOn()
    {
        QTemporaryDir output;
        WindowUnderTest w;
        w.start();
        w.configuration().outputFolder = output.path();
        w.files().addFile("missing.avi", output.filePath("missing.avi")); // Unsupported: nothing starts
        const QLabel *picture = w.control<QLabel>(ControlId::bannerPicture);
        const auto shown = [picture] { return asPixels(picture->pixmap().toImage()); };
        const QImage still = asPixels(QImage(bannerPicturePath));

        w.click(ControlId::conversionButton);
        QCOMPARE(w.window().run.conversionActive.load(), 1);
        QTRY_VERIFY(shown() != still);
        QTRY_COMPARE_WITH_TIMEOUT(w.window().run.conversionActive.load(), 0, 10000);
        QCOMPARE(shown(), still);
    }
};

QTEST_MAIN(BannerViewTest)
#include "tst_banner_view.moc"
