#include "list/QueueKeeper.h"

#include "list/ConversionList.h"
#include "list/ProbeQueue.h"
#include "platform/FreedMemory.h"

#include <QFile>
#include <QFileInfo>
#include <QtDebug>

QueueKeeper::QueueKeeper(ConversionList &list, QString statePath, QObject *parent)
    : QObject(parent)
    , list(list)
    , statePath(std::move(statePath))
{
    pendingSave.setSingleShot(true);
    pendingSave.setInterval(0);
    connect(&pendingSave, &QTimer::timeout, this, [this] {
        if (const QString failure = save(); !failure.isEmpty())
            qWarning().noquote() << failure;
    });
    connect(&list, &ConversionList::queueChanged, &pendingSave, qOverload<>(&QTimer::start));
}

QStringList QueueKeeper::resume(ProbeQueue &probes, const QStringList &takenOverPaths)
{
    QStringList refusals;
    for (const QString &path : QStringList {statePath} + takenOverPaths) {
        QFile file(path);
        if (!file.exists())
            continue;
        // Read no further than a saved list may go, and nothing that is no plain file.
        if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) {
            refusals.append(QStringLiteral("The saved list \"%1\" is no file that can be read.").arg(path));
            continue;
        }
        const SavedQueueReading reading = savedQueueFromText(file.read(savedQueueCapacity + 1));
        if (!reading.rows) {
            refusals.append(QStringLiteral("\"%1\": %2").arg(path, reading.refusal));
            continue;
        }
        for (const SavedRow &saved : resumedRows(*reading.rows)) {
            // A row to convert is examined anew: the file may have changed since, and its
            // conversion reads it only with the demuxer that the probe finds now.
            if (saved.row.rowState == RowState::Examining || saved.row.rowState == RowState::Ready) {
                // Listed at once as the last row, which keeps its job through the probe.
                probes.addFiles({{saved.row.displayName, saved.row.inputPath, saved.row.outputSubfolder}});
                list.setOwnJob(list.rowCount() - 1, saved.row.ownJob);
            } else {
                list.appendRow(saved.row);
            }
        }
    }
    return refusals;
}

QString QueueKeeper::save()
{
    pendingSave.stop();
    const QString failure = writeSavedQueue(statePath, savedQueueText(savedRows()));
    // The text of a long list is the largest thing the program builds: the memory it took
    // goes back to the system rather than keeping the program at that size.
    returnFreedMemory();
    return failure;
}

QList<SavedRow> QueueKeeper::savedRows()
{
    QList<SavedRow> rows;
    std::map<quint64, ReservedFileIdentity> stillReserved;
    for (int index = 0; index < list.rows().count(); ++index) {
        const ConversionRow &row = list.rows().at(index);
        SavedRow saved {row, reservedIdentity(row)};
        if (saved.reservedOutput)
            stillReserved.emplace(row.id, *saved.reservedOutput);
        rows.append(std::move(saved));
    }
    reserved = std::move(stillReserved);
    return rows;
}

std::optional<ReservedFileIdentity> QueueKeeper::reservedIdentity(const ConversionRow &row)
{
    if (row.rowState != RowState::Converting || row.partPath.isEmpty())
        return std::nullopt;
    if (const auto known = reserved.find(row.id); known != reserved.end() && known->second.path == row.partPath)
        return known->second;
    return regularFileIdentity(row.partPath);
}
