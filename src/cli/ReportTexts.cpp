/*
 * Builds the lines the reports print, without writing any itself. Percent, speed and time left
 * come from the row, while the size of a converted file is read from disk when its line is made.
 */
#include "cli/ReportTexts.h"

#include "list/RowCells.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace {

constexpr int barWidth = 20;

QString bar(int percent)
{
    // Integer division rounds down: 42 percent gives 42 * 20 / 100 = 8 marks, and the last cell
    // fills only at 100.
    const int filled = std::clamp(percent, 0, 100) * barWidth / 100;
    return u'[' + QString(filled, u'#') + QString(barWidth - filled, u'.') + u']';
}

QString sizeText(const ConversionRow &row)
{
    return QStringLiteral(" (%1)").arg(QLocale::c().formattedDataSize(QFileInfo(row.outputPath).size()));
}

} // namespace

QString finishedLine(const ConversionRow &row)
{
    if (row.rowState == RowState::Completed) {
        // On a completed row the error text is a note; its first line goes indented below. A
        // failure keeps its whole text.
        const QString note = row.errorText.isEmpty() ? QString() : QStringLiteral("\n  ") + row.errorText.section(u'\n', 0, 0);
        // One arg call fills all places, so a "%2" within a file name is left alone.
        return QStringLiteral("converted: %1 -> %2%3%4").arg(row.displayName, row.outputPath, sizeText(row), note);
    }
    return QStringLiteral("failed: %1: %2").arg(row.displayName, row.errorText);
}

QString speedText(const ConversionRow &row)
{
    const std::optional<double> speed = row.pace.speed();
    return speed ? QString::number(*speed, 'f', 1) + u'x' : QStringLiteral("\u2014");
}

QString liveLine(const ConversionRow &row, int width)
{
    const QString figures = QStringLiteral("  %1 %2%  %3  %4 left")
                                .arg(bar(row.percent))
                                .arg(row.percent, 3)
                                .arg(speedText(row), remainingTimeCellText(row));
    // The figures are never cut; the name gets what is left, but no less than 8 characters.
    const int nameRoom = std::max(width - int(figures.size()), 8);
    QString name = row.displayName;
    // The end of the name is kept, and with it the extension.
    if (name.size() > nameRoom)
        name = u'\u2026' + name.right(nameRoom - 1);
    return name + figures;
}

QString summaryLine(const RunSummary &summary)
{
    const QString finished = batchSummary(summary.tally);
    if (!summary.interrupted)
        return finished;
    return QStringLiteral("Interrupted: %1 %2 not converted.").arg(finished).arg(summary.notConverted);
}
