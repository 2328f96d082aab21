#pragma once

#include <QByteArrayView>
#include <QString>

// What ffmpeg prints is bytes. File names on Linux are UTF-8, so every well-formed
// UTF-8 sequence becomes its character; any other byte becomes the character of the
// same number (U+0000 to U+00FF), so that nothing is lost or replaced.
QString decodeOutputText(QByteArrayView bytes);
