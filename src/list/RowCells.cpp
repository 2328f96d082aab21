/*
 * Makes the list's texts from a row's fields, without changing the row. cellText picks the field
 * for a column and leaves wording to helpers: statusText for the state, sizeText for both size
 * columns. An empty string stands for a cell with nothing to show yet.
 */
#include "list/RowCells.h"

#include "catalogue/OutputFormats.h"
#include "text/ClockText.h"

namespace {

constexpr quint64 bytesPerKilobyte = 1024;
constexpr quint64 bytesPerMegabyte = 1024 * bytesPerKilobyte;

QString statusText(const ConversionRow &row)
{
    switch (row.rowState) {
    case RowState::Ready:
        return QStringLiteral("Ready");
    case RowState::Converting:
        return progressText(row.percent);
    case RowState::Completed:
        return QStringLiteral("Completed");
    case RowState::Failed:
        return row.unsupported ? QStringLiteral("Unsupported") : QStringLiteral("Error");
    case RowState::Examining:
        return QStringLiteral("Examining…");
    }
    Q_UNREACHABLE();
}

} // namespace

QString cellText(const ConversionRow &row, ListColumn column)
{
    switch (column) {
    case fileNameColumn:
        return row.displayName;
    case timeColumn:
        return row.durationText;
    case sizeColumn:
        // Its size is learnt with its probe.
        if (row.rowState == RowState::Examining)
            return QString();
        return sizeText(row.sizeBytes);
    case newSizeColumn:
        // A negative size is raised to 0 before the cast, which would otherwise turn it into a
        // huge unsigned number.
        return row.newSizeKilobytes ? sizeText(quint64(qMax(0, *row.newSizeKilobytes)) * bytesPerKilobyte) : QString();
    case statusColumn:
        return statusText(row);
    }
    return {};
}

QString sizeText(quint64 bytes)
{
    // Megabytes and their tenths are cut off, not rounded: 1,572,864 bytes read "1 MB" and 524,288
    // read "0.5 MB", while 104,857 fall just short of a tenth and read "103 kB".
    if (bytes >= bytesPerMegabyte)
        return QStringLiteral("%1 MB").arg(bytes / bytesPerMegabyte);
    // Below a tenth of a megabyte a size shows in kilobytes, which "0.0 MB" would hide.
    if (bytes * 10 >= bytesPerMegabyte)
        return QStringLiteral("0.%1 MB").arg(bytes * 10 / bytesPerMegabyte);
    // Rounded up, so that a file that holds anything never reads "0 kB".
    return QStringLiteral("%1 kB").arg((bytes + bytesPerKilobyte - 1) / bytesPerKilobyte);
}

QString ownFormatNote(const ConversionRow &row, int panelFormatIndex)
{
    if (row.rowState != RowState::Ready || !row.ownJob)
        return {};
    // A key that no format has becomes -1, so it gives no note when the panel's index is -1 as
    // well.
    const int ownFormatIndex = findFormatByKey(row.ownJob->formatKey).value_or(-1);
    if (ownFormatIndex == panelFormatIndex)
        return {};
    return QStringLiteral(" → ") + shortFormatName(ownFormatIndex).toString();
}

QString progressText(int percent)
{
    if (percent <= 0)
        return {};
    return QStringLiteral("%1%").arg(percent);
}

QString remainingTimeCellText(const ConversionRow &row)
{
    // The stalled flag goes before the pace, so a stalled row shows the text for an unknown time
    // whatever its samples would give.
    if (row.stalled)
        return remainingTimeText(std::nullopt);
    return remainingTimeText(row.pace.secondsLeft(mediaSecondsOf(row)));
}

QString stallText(const ConversionRow &row)
{
    return QStringLiteral("No progress since %1: ffmpeg may be stopped or hung. It is left running; Cancel "
                          "ends the conversion.")
        .arg(row.progressAt.toString(QStringLiteral("HH:mm:ss")));
}
