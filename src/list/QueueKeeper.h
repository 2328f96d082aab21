#pragma once

#include "list/SavedQueue.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <map>

class ConversionList;
class ProbeQueue;

// Keeps the list in its state file: saved whenever the list says it changed in a way that
// matters, once for every burst of such changes (on a zero timer, so that a folder of a
// thousand files is saved once, not a thousand times), and never for progress. Every
// operation runs on the user-interface thread.
class QueueKeeper final : public QObject
{
    Q_OBJECT

public:
    QueueKeeper(ConversionList &list, QString statePath, QObject *parent = nullptr);

    // Brings back into the list what the state files hold: first this instance's own,
    // then each taken over, in order (resumedRows). Rows that were being examined are
    // examined anew. Returns why a file could not be read, one text a file; a file that
    // is missing is an empty queue.
    QStringList resume(ProbeQueue &probes, const QStringList &takenOverPaths);

    // Saves the list now; returns why it could not, or an empty text.
    QString save();

private:
    // The rows as the state file keeps them; notes which outputs are still reserved.
    QList<SavedRow> savedRows();
    std::optional<ReservedFileIdentity> reservedIdentity(const ConversionRow &row);

    ConversionList &list;
    const QString statePath;
    QTimer pendingSave;
    // The file each converting row reserved, as it was when first seen: a file put in
    // its place later is not the program's to remove.
    std::map<quint64, ReservedFileIdentity> reserved;
};
