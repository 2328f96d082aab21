/*
 * Turns a path into a row for the list. The error text starts as the general refusal and is
 * replaced when a check or the helper knows a more exact reason; the duration text then decides
 * whether the row is Failed. A row that succeeds may still carry the general text, so its state
 * tells the outcome, not its text.
 */
#include "list/FileProbe.h"

#include "list/FileSize.h"
#include "list/MediaProbe.h"
#include "media/ProbeHelper.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Files this small hold no media worth a probe.
constexpr quint64 probeThreshold = 1024;

} // namespace

ConversionRow probedRow(const QString &displayName, const QString &inputPath, ProbeHelper &helper,
                        std::stop_token stop)
{
    ConversionRow row;
    row.displayName = displayName;
    row.inputPath = inputPath;
    row.errorText = QStringLiteral("Unsupported media format.");
    row.sizeBytes = fileSize(inputPath);
    QFile file(inputPath);
    // The open is only a test of readability and is tried on plain files alone; a folder passes it
    // by, has size 0 and so is never probed.
    if (!QFileInfo::exists(inputPath)) {
        row.errorText = QStringLiteral("No such file: \"%1\".").arg(inputPath);
    } else if (QFileInfo(inputPath).isFile() && !file.open(QIODevice::ReadOnly)) {
        row.errorText = QStringLiteral("The file cannot be read: %1.").arg(file.errorString());
    } else if (row.sizeBytes > probeThreshold) {
        row.media = helper.examine(inputPath, std::move(stop));
        const ProbeResult probe = describeRecord(row.media);
        row.mediaInfo = probe.mediaInfo;
        row.durationText = probe.durationText;
        row.durationSeconds = durationToSeconds(probe.durationText);
        // The row shows the stream lines; the dump is not kept twice.
        row.media.dump.clear();
        if (row.media.examination == Examination::Refused || row.media.examination == Examination::Failed)
            row.errorText = row.media.failure;
    }
    // One test covers a missing, unreadable, small or refused file and one without a duration,
    // since each leaves this text empty.
    if (row.durationText.isEmpty()) {
        row.rowState = RowState::Failed;
        row.unsupported = true;
        row.durationSeconds = 0;
    }
    return row;
}

ConversionRow refusedRow(const QString &displayName, const QString &inputPath, const QString &refusal)
{
    ConversionRow row;
    row.displayName = displayName;
    row.inputPath = inputPath;
    row.errorText = refusal;
    row.rowState = RowState::Failed;
    row.unsupported = true;
    return row;
}

ConversionRow probedRow(const QString &displayName, const QString &inputPath, std::stop_token stop)
{
    ProbeHelper helper;
    return probedRow(displayName, inputPath, helper, std::move(stop));
}

QString displayNameOf(const QString &path)
{
    // Without a "/" lastIndexOf gives -1, so the slice starts at 0 and the whole path is the name.
    return path.sliced(path.lastIndexOf(u'/') + 1);
}
