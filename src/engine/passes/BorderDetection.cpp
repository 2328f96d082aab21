/*
 * Finds the part of the picture inside black borders by running the converter at several points of
 * the file and uniting the areas it reports. detectPictureArea supplies the real program as the
 * capture function; findPictureArea chooses the points and can work with any other capture. Each
 * point's text goes through reportedPictureArea, and unitedArea merges first the frames of a point
 * and then the points. Uniting can only widen the area, so a dark frame cannot cut into a picture
 * seen elsewhere.
 */
#include "engine/passes/BorderDetection.h"

#include "platform/ChildRunner.h"
#include "platform/ConverterProgram.h"
#include "text/TimeSpan.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

QStringList pointArguments(const QString &inputPath, const QString &inputFormat, qint64 atMicroseconds)
{
    // ffmpeg applies options to the file named after them, so the format list, like the seek, has
    // to stand before "-i". A seek placed there also jumps to the point instead of decoding
    // everything up to it.
    const QStringList formatHold = inputFormat.isEmpty()
        ? QStringList()
        : QStringList {QStringLiteral("-format_whitelist"), inputFormat};
    return QStringList {QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"), QStringLiteral("-nostats"),
                        QStringLiteral("-protocol_whitelist"), QStringLiteral("file")}
        + formatHold
        + QStringList {QStringLiteral("-ss"), secondsText(atMicroseconds),
            QStringLiteral("-i"), inputPath,
            // Margins to the pixel, rather than to the encoders' blocks of 16.
            QStringLiteral("-vf"), QStringLiteral("cropdetect=round=2"),
            QStringLiteral("-frames:v"), QString::number(borderDetectionFrames),
            QStringLiteral("-an"), QStringLiteral("-sn"), QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")};
}

} // namespace

// Works on edges, since widths cannot be compared when the offsets differ. 100x50 at (0, 20) and
// 80x60 at (10, 10) give left 0, top 10, right 100 and bottom 70, hence 100x60 at (0, 10).
PictureArea unitedArea(const PictureArea &a, const PictureArea &b)
{
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    return {right - left, bottom - top, left, top};
}

std::optional<PictureArea> reportedPictureArea(QByteArrayView output)
{
    // A frame with no picture at all reports negative sizes, which match no line here.
    static const QRegularExpression line(QStringLiteral("crop=([0-9]+):([0-9]+):([0-9]+):([0-9]+)"));
    std::optional<PictureArea> area;
    QRegularExpressionMatchIterator matches = line.globalMatch(QString::fromLatin1(output));
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // toInt gives 0 for a number too large for an int, so such a width or height is dropped by
        // the test below.
        const PictureArea found {match.capturedView(1).toInt(), match.capturedView(2).toInt(),
                                 match.capturedView(3).toInt(), match.capturedView(4).toInt()};
        // An empty area must not be united, because its offset alone would stretch the result. The
        // first usable area is taken as it is.
        if (found.width > 0 && found.height > 0)
            area = area ? unitedArea(*area, found) : found;
    }
    return area;
}

std::optional<PictureArea> findPictureArea(const QString &inputPath, const QString &inputFormat,
                                           std::optional<qint64> durationMicroseconds,
                                           const std::function<QByteArray(const QStringList &arguments)> &capture)
{
    // Without a duration there is nothing to divide, so one point at the start has to do.
    const int points = durationMicroseconds ? borderDetectionPoints : 1;
    std::optional<PictureArea> area;
    for (int point = 0; point < points; ++point) {
        // The middle of each of equal parts, so that neither the opening nor the credits
        // alone decide.
        const qint64 at = durationMicroseconds ? *durationMicroseconds * (2 * point + 1) / (2 * points) : 0;
        // A point that reports nothing, because it failed or showed no picture, is skipped; the
        // others still decide.
        if (const std::optional<PictureArea> found = reportedPictureArea(capture(pointArguments(inputPath, inputFormat, at))))
            area = area ? unitedArea(*area, *found) : *found;
    }
    return area;
}

QByteArray captureBorderPoint(const QStringList &arguments, std::stop_token stop)
{
    const ConverterProgram program = findConverterProgram();
    if (program.path.isEmpty())
        return {};
    return runCapturedChild(program.path, arguments, probeCaptureCapacity, std::move(stop),
                            QDeadlineTimer(borderPointMilliseconds));
}

std::optional<PictureArea> detectPictureArea(const QString &inputPath, std::optional<qint64> durationMicroseconds,
                                             std::stop_token stop, const QString &inputFormat)
{
    // Asked once up front, so that a missing program doesn't lead to a futile capture at each
    // point.
    if (findConverterProgram().path.isEmpty())
        return std::nullopt;
    const std::optional<PictureArea> area =
        findPictureArea(inputPath, inputFormat, durationMicroseconds,
                        [&](const QStringList &arguments) { return captureBorderPoint(arguments, stop); });
    // After a stop the area may rest on some of the points alone and cut off picture that a later
    // one would have shown, so it is dropped.
    if (stop.stop_requested())
        return std::nullopt;
    return area;
}
