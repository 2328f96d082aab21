#pragma once

#include <QtGlobal>

#include <array>
#include <vector>

// A colour plasma that the banner blends into its picture while conversions run.
// Pure integer arithmetic on bytes after preparation; one instance lives as long as
// the main window.
class CPlasmaRoutine
{
public:
    static constexpr int bannerWidth = 100;
    static constexpr int bannerHeight = 75;
    static constexpr int bannerRowBytes = bannerWidth * 4;
    static constexpr int bannerBlendWeight = 50;

    CPlasmaRoutine() = default;
    virtual ~CPlasmaRoutine() = default;

    // Sizes the frame to the banner, builds the tables and the first frame, and sets
    // the blend weight used while the banner animates.
    void prepare();

    void buildCosineTable();
    void buildPalette();
    void computeFrame();

    // Blends the current frame into 32-bit pixels (blue, green, red, unused per pixel)
    // whose rows lie bannerRowBytes apart, then computes the next frame.
    void blendOnto(uchar *pixels);

    qint32 width = 0;
    qint32 height = 0;
    qint32 blendWeight = 255;
    std::vector<quint8> plasmaBuffer;
    std::array<quint32, 256> palette {};     // 0x00RRGGBB
    std::array<qint32, 256> cosineTable {};

    // Start and end colour of each of the eight palette bands, as 0x00BBGGRR.
    static constexpr quint32 white = 0x00FFFFFF;
    static constexpr quint32 blue = 0x00FB9527; // red 39, green 149, blue 251
    static constexpr std::array<quint32, 16> bandColours {
        white, blue, blue, white, white, white, white, white,
        white, blue, blue, white, white, white, white, white,
    };

    quint8 rowIndexA = 0;
    quint8 rowIndexB = 0;
    quint8 columnIndexA = 0;
    quint8 columnIndexB = 0;
    quint8 phaseA = 0;
    quint8 phaseB = 0;
    quint8 phaseC = 0;
    quint8 phaseD = 0;

    // How far the indexes move per cell and per row, and the phases per frame.
    static constexpr qint32 columnStepA = 1;
    static constexpr qint32 columnStepB = 2;
    static constexpr qint32 rowStepA = 1;
    static constexpr qint32 rowStepB = 2;
    static constexpr qint32 phaseStepC = -1;
    static constexpr qint32 phaseStepD = 3;
    static constexpr qint32 phaseStepA = 1;
    static constexpr qint32 phaseStepB = -2;
};
