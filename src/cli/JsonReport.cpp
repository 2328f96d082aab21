/*
 * Turns the events of a run into compact JSON objects, each written and flushed as its own line.
 * The events about a row share the fields made by fileEvent, to which each method adds its own,
 * while the summary stands alone. The index ties the lines of one file together, as the same name
 * can be given twice.
 */
#include "cli/JsonReport.h"

#include "cli/ConsoleOutput.h"
#include "cli/ReportTexts.h"
#include "list/RowCells.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

void writeEvent(const QJsonObject &event)
{
    // Compact form has no line breaks, and a newline inside a string is escaped, so one object
    // stays one line.
    writeLine(stdout, QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact)));
}

QJsonObject fileEvent(const char *name, int index, const ConversionRow &row)
{
    return {{"event", QLatin1String(name)}, {"index", index}, {"file", row.displayName}, {"input", row.inputPath}};
}

template <typename Number>
QJsonValue numberOrNull(std::optional<Number> value)
{
    // Null keeps an unknown value apart from a real 0.
    return value ? QJsonValue(double(*value)) : QJsonValue(QJsonValue::Null);
}

} // namespace

void JsonReport::started(int index, const ConversionRow &row)
{
    QJsonObject event = fileEvent("started", index, row);
    event["output"] = row.outputPath;
    writeEvent(event);
}

void JsonReport::progressed(int index, const ConversionRow &row)
{
    QJsonObject event = fileEvent("progress", index, row);
    event["percent"] = row.percent;
    event["speed"] = numberOrNull(row.pace.speed());
    event["secondsLeft"] = numberOrNull(row.pace.secondsLeft(mediaSecondsOf(row)));
    // Stays at 0 while no size is known, unlike speed and time left, which become null.
    event["newSizeMB"] = row.newSizeKilobytes.value_or(0) / 1024;
    writeEvent(event);
}

void JsonReport::stalled(int index, const ConversionRow &row)
{
    QJsonObject event = fileEvent("stalled", index, row);
    event["since"] = row.progressAt.toString(Qt::ISODate);
    event["message"] = stallText(row);
    writeEvent(event);
}

void JsonReport::finished(int index, const ConversionRow &row)
{
    QJsonObject event = fileEvent("finished", index, row);
    const bool converted = row.rowState == RowState::Completed;
    event["outcome"] = converted ? QStringLiteral("converted") : QStringLiteral("failed");
    if (converted) {
        event["output"] = row.outputPath;
        // Taken from the file on disk. A JSON number is a double here, which holds whole byte
        // counts exactly up to 2^53.
        event["outputBytes"] = double(QFileInfo(row.outputPath).size());
        // What the conversion had to do otherwise than asked (a keyframe, a software encoder).
        if (!row.errorText.isEmpty())
            event["note"] = row.errorText;
    } else {
        event["error"] = row.errorText;
        // Goes to the other stream, so standard output holds nothing but JSON.
        writeLine(stderr, finishedLine(row));
    }
    writeEvent(event);
}

void JsonReport::ended(const RunSummary &summary)
{
    writeEvent({{"event", "summary"},
                {"converted", summary.tally.converted},
                {"failed", summary.tally.failed},
                {"notConverted", summary.notConverted},
                {"interrupted", summary.interrupted},
                {"exitStatus", summary.exitStatus()}});
}
