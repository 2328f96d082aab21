/*
 * Reduces a media record to the texts a row shows; without a duration the stream lines are dropped
 * too, so an empty duration text alone marks a file as unusable.
 */
#include "list/MediaProbe.h"

#include "media/ProbeHelper.h"
#include "text/DecimalText.h"

ProbeResult describeRecord(const MediaRecord &record)
{
    const QString durationText = durationClockText(record);
    if (durationText.isEmpty())
        return {};
    return {durationText, streamLines(record)};
}

ProbeResult probeMedia(const QString &path, std::stop_token stop)
{
    return describeRecord(examineMedia(path, std::move(stop)));
}

quint32 durationToSeconds(QStringView durationText)
{
    // Kept to 32 bits as the row stores it.
    return quint32(readClockSeconds(durationText));
}
