#pragma once

#include <QString>
#include <QStringList>

#include <map>

// The state file of one running instance of the program, in a folder that every instance
// shares. Each instance holds its own slot ("instance-N.lock", locked with flock for as
// long as the instance lives) and its state file beside it ("instance-N.json"). A lock is
// free only when its owner has ended, however it ended, so the state files of free slots
// are those of instances that are gone: they may be taken over. A live instance's file is
// never taken, and no two instances take the same one.
class InstanceState
{
public:
    // Claims the first free slot in the folder, making the folder when it is missing.
    explicit InstanceState(const QString &folder);
    ~InstanceState();
    InstanceState(const InstanceState &) = delete;
    InstanceState &operator=(const InstanceState &) = delete;

    // Whether a slot is held; otherwise failure() tells why in words.
    bool isHeld() const { return ownLock >= 0; }
    QString failure() const { return failureText; }

    // This instance's state file; a dead owner of the same slot may have left one.
    QString statePath() const;

    // The state files of other slots whose owners are gone, each locked now so that no
    // other instance takes it as well, until releaseTakenOver().
    QStringList takeOverOrphans();
    // Removes the files taken over (their content now kept in this instance's own file)
    // and frees their slots.
    void releaseTakenOver();

private:
    QString slotPath(int slot, const char *suffix) const;

    QString folder;
    QString failureText;
    int ownSlot = 0;
    int ownLock = -1;
    std::map<int, int> takenOver; // slot → its lock
};
