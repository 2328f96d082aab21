#include "list/RowCells.h"

#include "catalogue/OutputFormats.h"
#include "text/ClockText.h"

namespace {

constexpr quint64 bytesPerMegabyte = 1024 * 1024;

QString megabytesText(qint64 megabytes)
{
    return QString::number(megabytes) + QStringLiteral(" MB");
}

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
        return megabytesText(qint64(row.sizeBytes / bytesPerMegabyte));
    case newSizeColumn:
        return row.newSizeMegabytes ? megabytesText(*row.newSizeMegabytes) : QString();
    case statusColumn:
        return statusText(row);
    }
    return {};
}

QString ownFormatNote(const ConversionRow &row, int panelFormatIndex)
{
    if (row.rowState != RowState::Ready || !row.ownJob)
        return {};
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
    return remainingTimeText(row.pace.secondsLeft(row.durationSeconds));
}
