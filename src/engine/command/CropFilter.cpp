/*
 * Reads a typed crop, words the reason when it cannot be used, and writes margins or a picture
 * area as ffmpeg's crop filter.
 */
#include "engine/command/CropFilter.h"

#include <QRegularExpression>

std::optional<CropMargins> readCropMargins(QStringView text)
{
    // Five digits at most keep each margin to 99999, so neither toInt nor the sums in
    // marginsCropFilter can overflow; signs and blanks between the numbers do not match.
    static const QRegularExpression margins(QStringLiteral("^([0-9]{1,5}):([0-9]{1,5}):([0-9]{1,5}):([0-9]{1,5})$"));
    const QRegularExpressionMatch match = margins.match(text.trimmed().toString());
    if (!match.hasMatch())
        return std::nullopt;
    return CropMargins {match.capturedView(1).toInt(), match.capturedView(2).toInt(), match.capturedView(3).toInt(),
                        match.capturedView(4).toInt()};
}

QString cropRefusal(QStringView text, bool videoCopied)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // The comparison heeds case, so "Auto" is refused. A malformed text is reported before the
    // copied video is considered.
    if (trimmed != automaticCrop && !readCropMargins(trimmed)) {
        return QStringLiteral("The crop \"%1\" is neither \"auto\" nor margins in pixels, top:bottom:left:right "
                              "(\"0:0:140:140\").")
            .arg(text);
    }
    if (videoCopied)
        return QStringLiteral("The picture cannot be cropped while the video is copied as it is: pick a video "
                              "codec that encodes, or no crop.");
    return {};
}

QString marginsCropFilter(const CropMargins &margins)
{
    // The filter takes width, height, x and y, with iw and ih standing for the input's size:
    // "0:0:140:140" becomes "crop=iw-280:ih-0:140:0".
    return QStringLiteral("crop=iw-%1:ih-%2:%3:%4")
        .arg(margins.left + margins.right)
        .arg(margins.top + margins.bottom)
        .arg(margins.left)
        .arg(margins.top);
}

QString areaCropFilter(const PictureArea &area)
{
    return QStringLiteral("crop=%1:%2:%3:%4").arg(area.width).arg(area.height).arg(area.x).arg(area.y);
}
