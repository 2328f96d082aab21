/*
 * Builds one icon from a square PNG resource per size, 16 to 256 pixels.
 */
#include "ui/Artwork.h"

#include <QIcon>

#include <array>

QIcon applicationIcon()
{
    constexpr std::array sizes {16, 24, 32, 48, 64, 128, 256};
    QIcon icon;
    for (int size : sizes)
        icon.addFile(QStringLiteral(":/artwork/tavrinmc-%1.png").arg(size), QSize(size, size));
    return icon;
}
