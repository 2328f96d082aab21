#include "ui/PlasmaRoutine.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Multiplies, then divides with rounding to the nearest integer, halves away from zero.
int mulDiv(int number, int numerator, int denominator)
{
    const qint64 product = qint64(number) * numerator;
    const qint64 half = denominator / 2;
    return int(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

int channel(quint32 colour, int shift)
{
    return int((colour >> shift) & 0xFF);
}

// One channel of a band: from the start value towards the end value, n/32 of the way.
int bandChannel(int start, int end, int n)
{
    const int distance = end - start;
    const int sign = (distance > 0) - (distance < 0);
    return (start + sign * mulDiv(n, std::abs(distance), 32)) & 0xFF;
}

// Advances a byte index by the low byte of a step, wrapping at 256.
void advance(quint8 &index, qint32 step)
{
    index = quint8(index + quint8(step & 0xFF));
}

} // namespace

void CPlasmaRoutine::prepare()
{
    plasmaBuffer.assign(std::size_t(bannerWidth) * bannerHeight, 0);
    height = bannerHeight;
    width = bannerWidth;
    buildCosineTable();
    buildPalette();
    computeFrame();
    blendWeight = bannerBlendWeight;
}

void CPlasmaRoutine::buildCosineTable()
{
    for (int i = 0; i < int(cosineTable.size()); ++i)
        cosineTable[std::size_t(i)] = qint32(30 * std::cos(i * 0.04908734375));
}

void CPlasmaRoutine::buildPalette()
{
    for (int band = 0; band < 8; ++band) {
        const quint32 start = bandColours[std::size_t(2 * band)];
        const quint32 end = bandColours[std::size_t(2 * band + 1)];
        for (int n = 0; n < 32; ++n) {
            // The band colours keep red in the lowest byte; the palette keeps blue there.
            const int red = bandChannel(channel(start, 0), channel(end, 0), n);
            const int green = bandChannel(channel(start, 8), channel(end, 8), n);
            const int blueChannel = bandChannel(channel(start, 16), channel(end, 16), n);
            palette[std::size_t(32 * band + n)] = quint32(red << 16 | green << 8 | blueChannel);
        }
    }
}

void CPlasmaRoutine::computeFrame()
{
    // A cell is the sum, in bytes, of a part that follows its row and a part that follows
    // its column; the column parts are the same on every row, so they are found once.
    const auto lowByte = [this](quint8 index) { return quint8(cosineTable[index] & 0xFF); };
    std::array<quint8, bannerWidth> columnParts {};
    const int columns = qMin(width, bannerWidth);
    columnIndexA = phaseC;
    columnIndexB = phaseD;
    for (int x = 0; x < columns; ++x) {
        columnParts[std::size_t(x)] = quint8(lowByte(columnIndexB) + lowByte(columnIndexA));
        advance(columnIndexA, columnStepA);
        advance(columnIndexB, columnStepB);
    }
    rowIndexA = phaseA;
    rowIndexB = phaseB;
    for (int y = 0; y < height; ++y) {
        const quint8 rowPart = quint8(lowByte(rowIndexA) + lowByte(rowIndexB));
        quint8 *cell = plasmaBuffer.data() + std::size_t(y * width);
        for (int x = 0; x < columns; ++x)
            cell[x] = quint8(rowPart + columnParts[std::size_t(x)]);
        advance(rowIndexA, rowStepA);
        advance(rowIndexB, rowStepB);
    }
    advance(phaseA, phaseStepA);
    advance(phaseB, phaseStepB);
    advance(phaseC, phaseStepC);
    advance(phaseD, phaseStepD);
}

void CPlasmaRoutine::blendOnto(uchar *pixels)
{
    // Each channel becomes (plasma × weight + picture × (256 − weight)) / 256, which stays
    // below 65536: red and blue are blended together in two 16-bit lanes, green beside them,
    // and the unused byte is kept.
    const quint32 pictureWeight = quint32(256 - blendWeight);
    const quint32 plasmaWeight = quint32(blendWeight);
    for (int y = 0; y < height; ++y) {
        uchar *row = pixels + y * bannerRowBytes;
        const quint8 *cells = plasmaBuffer.data() + std::size_t(y * width);
        for (int x = 0; x < width; ++x) {
            const quint32 colour = palette[cells[x]];
            quint32 pixel;
            std::memcpy(&pixel, row + 4 * x, sizeof pixel);
            const quint32 redBlue =
                (((colour & 0xFF00FF) * plasmaWeight + (pixel & 0xFF00FF) * pictureWeight) >> 8) & 0xFF00FF;
            const quint32 green = (((colour & 0xFF00) * plasmaWeight + (pixel & 0xFF00) * pictureWeight) >> 8) & 0xFF00;
            pixel = (pixel & 0xFF000000) | redBlue | green;
            std::memcpy(row + 4 * x, &pixel, sizeof pixel);
        }
    }
    computeFrame();
}
