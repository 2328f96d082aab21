#include "ui/FirstPaint.h"

#include <QPaintEvent>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// A window that counts its paints.
class CountedWindow final : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

} // namespace

class FirstPaintTest : public QObject
{
    Q_OBJECT

private slots:
    // The work waits for the first paint, then runs once however often the window paints.
    void runsOnceAfterTheFirstPaint()
    {
        CountedWindow window;
        int runs = 0;
        int paintsBeforeWork = -1;
        whenFirstPainted(window, [&] {
            ++runs;
            paintsBeforeWork = window.paints;
        });
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);

        window.resize(200, 100);
        window.show();
        QTRY_COMPARE(runs, 1);
        QVERIFY(paintsBeforeWork >= 1);
        window.repaint();
        window.update();
        QTest::qWait(50);
        QCOMPARE(runs, 1);
    }

    // A window that never paints holds the work back no longer than the latest delay.
    void runsOnceAtTheLatestWhenNeverPainted()
    {
        CountedWindow window;
        int runs = 0;
        whenFirstPainted(window, [&] { ++runs; }, 20ms);
        QTRY_COMPARE(runs, 1);
        window.resize(200, 100);
        window.show();
        QTRY_VERIFY(window.paints >= 1);
        QTest::qWait(50);
        QCOMPARE(runs, 1);
    }

    // A window closed for good before it painted takes its work along.
    void windowGoneBeforeItPainted()
    {
        int runs = 0;
        auto window = std::make_unique<CountedWindow>();
        whenFirstPainted(*window, [&] { ++runs; }, 20ms);
        window.reset();
        QTest::qWait(60);
        QCOMPARE(runs, 0);
    }
};

QTEST_MAIN(FirstPaintTest)
#include "tst_first_paint.moc"
