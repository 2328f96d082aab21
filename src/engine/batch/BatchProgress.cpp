/*
 * Works out how far a whole run has come and puts it into words. BatchTally collects the rows that
 * have ended, while batchProgress walks the rows still in the run and joins the two into file
 * counts, a fraction and the time left. Ended rows enter through the tally alone and the others
 * through the list alone, so no row counts twice.
 */
#include "engine/batch/BatchProgress.h"

#include "text/ClockText.h"

#include <algorithm>
#include <cmath>

namespace {

// A row still being examined counts from the start: the run waits for it, and it joins
// the run once found Ready.
bool isInRun(const ConversionRow &row)
{
    return row.rowState == RowState::Ready || row.rowState == RowState::Converting
        || row.rowState == RowState::Examining;
}

// A conversion may run past the media it converts; it counts no further than that.
double doneOf(const ConversionRow &row)
{
    // A row that is not converting gives 0, also a completed one, whose seconds are already in the
    // tally.
    if (row.rowState != RowState::Converting)
        return 0;
    return std::min(row.pace.doneSeconds(), double(mediaSecondsOf(row)));
}

QString filesText(int count)
{
    return count == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(count);
}

} // namespace

void BatchTally::count(const ConversionRow &finished)
{
    // Failed rows count here too, so that a run with failures can still reach its full fraction;
    // convertedSeconds leaves them out, as it feeds the pace.
    finishedSeconds += mediaSecondsOf(finished);
    if (finished.rowState == RowState::Completed) {
        ++converted;
        convertedSeconds += mediaSecondsOf(finished);
        return;
    }
    // The count is compared before it is raised, so only the first failure leaves its name.
    if (failed++ == 0)
        firstFailedName = finished.displayName;
}

int BatchProgress::percent() const
{
    // Rounded down, so 100 appears only when everything is done: 0.999 gives 99.
    return int(std::floor(fraction * 100));
}

double convertedMediaSeconds(const ConversionRows &rows, const BatchTally &tally)
{
    double converted = tally.convertedSeconds;
    for (int i = 0; i < rows.count(); ++i)
        converted += doneOf(rows.at(i));
    return converted;
}

BatchProgress batchProgress(const ConversionRows &rows, const BatchTally &tally, const PaceEstimate &pace)
{
    int pending = 0;
    double pendingSeconds = 0;
    double convertingDone = 0;
    for (int i = 0; i < rows.count(); ++i) {
        const ConversionRow &row = rows.at(i);
        if (!isInRun(row))
            continue;
        ++pending;
        // A trimmed row counts its span once its conversion tells it.
        pendingSeconds += mediaSecondsOf(row);
        convertingDone += doneOf(row);
    }

    BatchProgress progress;
    progress.filesDone = tally.finished();
    progress.filesToDo = tally.finished() + pending;
    // For example, 60 s finished and 140 s pending, 20 s of it already converted, give (60 + 20) /
    // 200 = 0.4, with 120 s of media left.
    const double totalSeconds = tally.finishedSeconds + pendingSeconds;
    if (totalSeconds > 0)
        progress.fraction = (tally.finishedSeconds + convertingDone) / totalSeconds;
    else if (progress.filesToDo > 0)
        progress.fraction = double(progress.filesDone) / progress.filesToDo;
    // With neither durations nor files the fraction keeps its initial 0.
    progress.fraction = std::clamp(progress.fraction, 0.0, 1.0);
    const double mediaLeft = pendingSeconds - convertingDone;
    // The total handed over starts from the pace's own seconds, not from finishedSeconds, which
    // would bring in the media of failed rows.
    progress.secondsLeft = pace.secondsLeft(pace.doneSeconds() + mediaLeft);
    return progress;
}

QString batchStatus(const BatchProgress &progress)
{
    return QStringLiteral("%1% \u00b7 %2 of %3 \u00b7 %4 left")
        .arg(QString::number(progress.percent()), QString::number(progress.filesDone),
             filesText(progress.filesToDo), remainingTimeText(progress.secondsLeft));
}

QString batchTitle(const BatchProgress &progress, const QString &programTitle)
{
    return batchStatus(progress) + QStringLiteral(" \u2014 ") + programTitle;
}

QString batchSummary(const BatchTally &tally)
{
    const QString converted = filesText(tally.converted) + QStringLiteral(" converted");
    if (tally.failed == 0)
        return converted + u'.';
    // All three values go into one arg call, so a file name that contains "%1" is shown as it is
    // and not filled in.
    return QStringLiteral("%1, %2 failed (first: %3).")
        .arg(converted, QString::number(tally.failed), tally.firstFailedName);
}
