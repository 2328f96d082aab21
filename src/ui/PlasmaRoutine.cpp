#include "ui/PlasmaRoutine.h"

#include <cmath>
#include <cstdlib>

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
    const auto lowByte = [this](quint8 index) { return quint8(cosineTable[index] & 0xFF); };
    rowIndexA = phaseA;
    rowIndexB = phaseB;
    for (int y = 0; y < height; ++y) {
        columnIndexA = phaseC;
        columnIndexB = phaseD;
        for (int x = 0; x < width; ++x) {
            plasmaBuffer[std::size_t(y * width + x)] = quint8(lowByte(rowIndexA) + lowByte(columnIndexB)
                                                              + lowByte(columnIndexA) + lowByte(rowIndexB));
            advance(columnIndexA, columnStepA);
            advance(columnIndexB, columnStepB);
        }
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
    for (int y = 0; y < height; ++y) {
        uchar *pixel = pixels + y * bannerRowBytes;
        for (int x = 0; x < width; ++x, pixel += 4) {
            const quint32 colour = palette[plasmaBuffer[std::size_t(y * width + x)]];
            for (int byte = 0; byte < 3; ++byte) {
                const int p = channel(colour, 8 * byte);
                const int q = pixel[byte];
                pixel[byte] = uchar(((p - q) * blendWeight + q * 256) >> 8);
            }
        }
    }
    computeFrame();
}
