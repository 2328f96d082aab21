/*
 * Gives each running instance a numbered slot in a shared folder, claimed by locking the slot's
 * lock file. The system drops a lock when its process ends, so a state file whose lock is free was
 * left behind. takeOverOrphans claims such files and returns their paths; releaseTakenOver deletes
 * them, so they must be read before it is called.
 */
#include "platform/InstanceState.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// More instances than anyone runs at once; a slot beyond it is never looked for.
constexpr int slotCapacity = 256;

// The lock of the slot, held; -1 when it is another's or cannot be had.
int lockSlot(const QString &path)
{
    // Closing on exec keeps a started program from holding the lock after this instance has ended;
    // a symbolic link in the file's place makes the open fail.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

InstanceState::InstanceState(const QString &folder) : folder(folder)
{
    if (!QDir().mkpath(folder)) {
        failureText = QStringLiteral("The folder \"%1\" could not be made.").arg(QDir::toNativeSeparators(folder));
        return;
    }
    // With slots 1 and 2 held by others, the loop ends with ownSlot 3.
    for (int slot = 1; slot <= slotCapacity && ownLock < 0; ++slot) {
        ownLock = lockSlot(slotPath(slot, "lock"));
        ownSlot = slot;
    }
    if (ownLock < 0)
        failureText = QStringLiteral("No state file in \"%1\" could be locked for this instance.")
                          .arg(QDir::toNativeSeparators(folder));
}

InstanceState::~InstanceState()
{
    // Only the locks are let go: state files not released stay for a later instance to take over.
    for (const auto &[slot, lock] : takenOver)
        ::close(lock);
    if (ownLock >= 0)
        ::close(ownLock);
}

QString InstanceState::statePath() const
{
    return isHeld() ? slotPath(ownSlot, "json") : QString();
}

QStringList InstanceState::takeOverOrphans()
{
    QStringList paths;
    if (!isHeld())
        return paths;
    for (int slot = 1; slot <= slotCapacity; ++slot) {
        const QString state = slotPath(slot, "json");
        // Testing for the state file first avoids creating lock files for slots never used.
        if (slot == ownSlot || takenOver.contains(slot) || !QFile::exists(state))
            continue;
        const int lock = lockSlot(slotPath(slot, "lock"));
        if (lock < 0)
            continue;
        takenOver.emplace(slot, lock);
        paths.append(state);
    }
    return paths;
}

void InstanceState::releaseTakenOver()
{
    for (const auto &[slot, lock] : takenOver) {
        // Removed while the lock is still held; otherwise another instance could claim the slot
        // and lose its new state file.
        QFile::remove(slotPath(slot, "json"));
        ::close(lock);
    }
    takenOver.clear();
}

QString InstanceState::slotPath(int slot, const char *suffix) const
{
    return QStringLiteral("%1/instance-%2.%3").arg(folder).arg(slot).arg(QLatin1String(suffix));
}
