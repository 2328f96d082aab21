/*
 * Takes a pace sample out of a chunk of ffmpeg's output by cutting out two words, reading each as
 * a number and dividing one by the other. readPaceSample drives it: wordAfter finds the texts,
 * mediaSeconds and speedFactor check and read them, and a failure at either step ends in no
 * sample. Nothing is kept between calls.
 */
#include "engine/run/ProgressPace.h"

#include "text/DecimalText.h"

#include <QList>
#include <QString>

namespace {

// Longer values are not progress fields.
constexpr qsizetype valueLimit = 29;

bool isBlank(char c)
{
    return c == ' ' || c == '\r' || c == '\n' || c == '\t';
}

// The word after the first marker, past the blanks that pad it.
std::optional<QString> wordAfter(QByteArrayView chunk, QByteArrayView marker)
{
    const qsizetype found = chunk.indexOf(marker);
    if (found < 0)
        return std::nullopt;
    qsizetype start = found + marker.size();
    while (start < chunk.size() && isBlank(chunk[start]))
        ++start;
    qsizetype end = start;
    while (end < chunk.size() && !isBlank(chunk[end]))
        ++end;
    if (end - start > valueLimit)
        return std::nullopt;
    return QString::fromLatin1(chunk.sliced(start, end - start));
}

bool startsWithDigit(QStringView value)
{
    return !value.isEmpty() && value.front().isDigit();
}

// "00:01:05.20" or "65.20" as seconds.
std::optional<double> mediaSeconds(QStringView value)
{
    if (!startsWithDigit(value))
        return std::nullopt;
    // Each further part moves what was read so far up by a factor of 60, so hours may be left out:
    // "00:01:05.20" goes 0, 1, then 1 * 60 + 5.2 = 65.2.
    double seconds = 0;
    for (QStringView part : value.split(u':'))
        seconds = seconds * 60 + readDecimalNumber(part);
    return seconds;
}

std::optional<double> speedFactor(QStringView value)
{
    if (!startsWithDigit(value) || !value.endsWith(u'x'))
        return std::nullopt;
    const double factor = readDecimalNumber(value);
    // readPaceSample divides by this factor, so 0 must not get through.
    return factor > 0 ? std::optional(factor) : std::nullopt;
}

} // namespace

std::optional<PaceSample> readPaceSample(QByteArrayView chunk)
{
    const std::optional<QString> time = wordAfter(chunk, "time=");
    const std::optional<QString> speed = wordAfter(chunk, "speed=");
    if (!time || !speed)
        return std::nullopt;
    const std::optional<double> done = mediaSeconds(*time);
    const std::optional<double> factor = speedFactor(*speed);
    if (!done || !factor)
        return std::nullopt;
    // Running time first, then media time: 65.2 seconds reached at "2x" took 32.6 seconds.
    return PaceSample {*done / *factor, *done};
}
