#pragma once

#include <QRect>

class QFont;

// Dialogs are laid out in dialog units, so that their proportions follow their font:
// a horizontal unit is a quarter of the font's average character width (taken over
// the 52 Latin letters and rounded), a vertical unit an eighth of its line height.
class DialogUnits
{
public:
    explicit DialogUnits(const QFont &font);

    int toPixelsX(int units) const;
    int toPixelsY(int units) const;
    QRect toPixels(const QRect &units) const;
    QSize toPixels(const QSize &units) const;

private:
    int averageCharWidth;
    int lineHeight;
};
