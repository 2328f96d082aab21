#pragma once

#include <QString>

class QIcon;

// The program's own artwork, compiled in from resources/.

// The application icon in all its sizes.
QIcon applicationIcon();

// The banner picture of the main window, 100 x 75 pixels.
inline const QString bannerPicturePath = QStringLiteral(":/artwork/banner.png");
