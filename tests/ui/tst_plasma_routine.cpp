/*
 * Checks the plasma effect from its lookup tables up to repeated blending over a banner's pixels.
 * Table tests build just one table, while the frame and blend tests call prepare() first and then
 * drive computeFrame() or blendOnto(). Expected values are mostly literals, so a change in
 * rounding, wrapping or phase stepping shows up as a failure. Each test creates its own
 * CPlasmaRoutine, so no phase or buffer state carries over between tests.
 */
#include "ui/PlasmaRoutine.h"

#include <QTest>

#include <algorithm>
#include <vector>

namespace {

struct Rgb
{
    int red;
    int green;
    int blue;
};

Rgb rgbOf(quint32 colour)
{
    // The shift binds tighter than the mask, so each byte is moved down first and then isolated;
    // bits 24 to 31 are dropped.
    return {int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF)};
}

// Fills a banner with one colour in blue, green, red byte order. The fourth byte gets a marker
// value so a test can tell whether blending wrote to it.
std::vector<uchar> bannerPixels(uchar blue, uchar green, uchar red)
{
    std::vector<uchar> pixels(std::size_t(CPlasmaRoutine::bannerRowBytes) * CPlasmaRoutine::bannerHeight);
    // Writing up to i + 3 relies on the buffer size being a multiple of four.
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = blue;
        pixels[i + 1] = green;
        pixels[i + 2] = red;
        pixels[i + 3] = 0x5A;
    }
    return pixels;
}

} // namespace

class PlasmaRoutineTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this slot with the test of the same name by the _data suffix and runs that
    // test once per row.
    void cosineTableHoldsItsTellingEntries_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("value");
        QTest::newRow("0") << 0 << 30;
        QTest::newRow("1") << 1 << 29;
        QTest::newRow("32") << 32 << 0;
        QTest::newRow("64") << 64 << -29;
        QTest::newRow("a full turn at 128") << 128 << 29;
        QTest::newRow("96") << 96 << 0;
        QTest::newRow("255") << 255 << 29;
    }

    void cosineTableHoldsItsTellingEntries()
    {
        QFETCH(int, index);
        QFETCH(int, value);
        CPlasmaRoutine plasma;
        plasma.buildCosineTable();
        QCOMPARE(plasma.cosineTable[std::size_t(index)], value);
        // These extremes bound a sum of four entries to -116..120, which decides the palette
        // indexes a frame can use.
        QCOMPARE(*std::min_element(plasma.cosineTable.begin(), plasma.cosineTable.end()), -29);
        QCOMPARE(*std::max_element(plasma.cosineTable.begin(), plasma.cosineTable.end()), 30);
    }

    void paletteHoldsItsTellingEntries_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::newRow("band start is white") << 0 << 255 << 255 << 255;
        // Entries 0 to 32 run linearly from white to the blue, rounded to nearest: red drops 216
        // over 32 steps, so entry 1 is 255 - 6.75 = 248.25, giving 248, and entry 31 is 45.75,
        // giving 46.
        QTest::newRow("1") << 1 << 248 << 252 << 255;
        QTest::newRow("16") << 16 << 147 << 202 << 253;
        QTest::newRow("31 never reaches the blue") << 31 << 46 << 152 << 251;
        QTest::newRow("32 is the blue") << 32 << 39 << 149 << 251;
        QTest::newRow("white band") << 100 << 255 << 255 << 255;
        QTest::newRow("second blue band") << 160 << 39 << 149 << 251;
    }

    void paletteHoldsItsTellingEntries()
    {
        QFETCH(int, index);
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        CPlasmaRoutine plasma;
        plasma.buildPalette();
        const Rgb colour = rgbOf(plasma.palette[std::size_t(index)]);
        QCOMPARE(colour.red, red);
        QCOMPARE(colour.green, green);
        QCOMPARE(colour.blue, blue);
    }

    void framesStayOutOfTheUnusedIndexes()
    {
        CPlasmaRoutine plasma;
        plasma.prepare();
        // The first frame's top-left cell sums entry 0 four times.
        QCOMPARE(int(plasma.plasmaBuffer[0]), 120);
        bool seen[256] = {};
        for (int frame = 0; frame < 300; ++frame) {
            for (quint8 index : plasma.plasmaBuffer)
                seen[index] = true;
            plasma.computeFrame();
        }
        // Negative sums wrap in the 8-bit index: -1 becomes 255 and the lowest, -116, becomes 140.
        // With 120 as the highest sum, 121 to 139 stay unreachable.
        for (int index = 121; index <= 139; ++index)
            QVERIFY2(!seen[index], qPrintable(QString::number(index)));
        // Requiring both ends of each range keeps the gap check from passing on frames that barely
        // vary.
        QVERIFY(seen[0] && seen[120] && seen[140] && seen[255]);
    }

    void preparationSizesTheFrameAndAdvancesThePhasesOnce()
    {
        CPlasmaRoutine plasma;
        QCOMPARE(plasma.blendWeight, 255);
        plasma.prepare();
        QCOMPARE(plasma.width, 100);
        QCOMPARE(plasma.height, 75);
        QCOMPARE(plasma.plasmaBuffer.size(), std::size_t(7500));
        QCOMPARE(plasma.blendWeight, 50);
        QCOMPARE(int(plasma.phaseA), 1);
        // 254 and 255 are -2 and -1 modulo 256.
        QCOMPARE(int(plasma.phaseB), 254);
        QCOMPARE(int(plasma.phaseC), 255);
        QCOMPARE(int(plasma.phaseD), 3);
    }

    void blendMovesEachChannelAFifthOfTheWay()
    {
        CPlasmaRoutine plasma;
        plasma.prepare();
        // Copied before blending, because blendOnto() also computes the next frame into
        // plasmaBuffer.
        const quint8 firstIndex = plasma.plasmaBuffer[0];
        const Rgb target = rgbOf(plasma.palette[firstIndex]);
        std::vector<uchar> pixels = bannerPixels(0, 10, 200);
        plasma.blendOnto(pixels.data());
        // A weight of 50 out of 256 is roughly a fifth. For example, a channel at 200 with target
        // 255 gives (55 * 50 + 51200) >> 8 = 210.
        QCOMPARE(int(pixels[0]), ((target.blue - 0) * 50 + 0 * 256) >> 8);
        QCOMPARE(int(pixels[1]), ((target.green - 10) * 50 + 10 * 256) >> 8);
        QCOMPARE(int(pixels[2]), ((target.red - 200) * 50 + 200 * 256) >> 8);
        QCOMPARE(int(pixels[3]), 0x5A); // the fourth byte is left alone
        QCOMPARE(int(plasma.phaseA), 2); // the next frame was computed
    }

    void repeatedBlendsGiveWayToThePlasma()
    {
        CPlasmaRoutine plasma;
        plasma.prepare();
        std::vector<uchar> pixels = bannerPixels(0, 0, 0);
        for (int tick = 0; tick < 40; ++tick)
            plasma.blendOnto(pixels.data());
        // The plasma is mostly white and blue, both with a bright blue channel.
        int brightBlue = 0;
        // The shift rounds down, so a rising channel stalls once it is within 5 of its target (5 *
        // 50 is below 256). The threshold of 200 leaves ample room for that.
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            brightBlue += pixels[i] > 200;
        QVERIFY(brightBlue > CPlasmaRoutine::bannerWidth * CPlasmaRoutine::bannerHeight * 9 / 10);
    }

    void aSecondRunContinuesFromTheFirst()
    {
        CPlasmaRoutine continued;
        continued.prepare();
        std::vector<uchar> pixels = bannerPixels(30, 60, 90);
        for (int tick = 0; tick < 5; ++tick)
            continued.blendOnto(pixels.data());
        const std::vector<uchar> afterFirstRun = pixels;
        continued.blendOnto(pixels.data()); // the first tick of the next run

        CPlasmaRoutine fresh;
        fresh.prepare();
        std::vector<uchar> fromPicture = bannerPixels(30, 60, 90);
        fresh.blendOnto(fromPicture.data());

        QVERIFY(pixels != fromPicture);
        QVERIFY(pixels != afterFirstRun);
        // One step comes from prepare() and six from the blends; a restart would have begun again
        // from 1.
        QCOMPARE(int(continued.phaseA), 7);
    }
};

// Runs without a GUI application object, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(PlasmaRoutineTest)
#include "tst_plasma_routine.moc"
