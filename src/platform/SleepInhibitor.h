#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

// Keeps the computer from suspending or going idle while it is held. It asks the desktop
// portal (org.freedesktop.portal.Inhibit on the session bus) where one runs, otherwise
// login1 (org.freedesktop.login1 on the system bus), whose answer is a file descriptor
// that is the lock for as long as it stays open. Nothing waits for either: an answer that
// comes after the release is let go at once, and without either service holding does
// nothing and reports nothing.
class SleepInhibitor final : public QObject
{
    Q_OBJECT

public:
    // who: the program, as the services show it.
    explicit SleepInhibitor(QString who, QObject *parent = nullptr);
    // Releases what is held.
    ~SleepInhibitor() override;

    // why: the reason the services show.
    void hold(const QString &why);
    void release();

private:
    void askPortal(QDBusConnection bus, const QString &why);
    void askLogin(const QString &why);
    bool isCurrent(quint64 hold) const { return heldNumber == hold; }
    void closePortalRequest(const QString &handle) const;

    QString who;
    quint64 heldNumber = 0; // the hold in place; 0 when released
    quint64 lastNumber = 0;
    QString portalRequest;  // the portal's request that holds the inhibition
    QDBusUnixFileDescriptor loginLock;
};
