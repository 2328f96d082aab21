#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// Stand-ins for the desktop's services on the test's private bus, which serves as session
// and system bus alike. Each records, in `events`, what it is told and when a hold ends:
//   "notify <summary>: <body>"
//   "inhibit portal <flags>: <reason>", "release portal"
//   "inhibit login1 <what> <mode>: <why>", "release login1" (once the lock is closed)
// and the launcher entry's updates for tavrinmc.desktop in `launcherUpdates`.
class DesktopServices final : public QObject
{
    Q_OBJECT

public:
    enum Service { notifications = 1, portal = 2, login = 4 };
    Q_DECLARE_FLAGS(Services, Service)

    // Offers the services under their names, from a connection of its own; they are gone
    // again when the object is.
    explicit DesktopServices(Services offered);
    ~DesktopServices() override;

    // Activates the notice shown last, as a click on it does.
    void activateLastNotice();

    void record(const QString &event) { events << event; }
    QDBusConnection &bus() { return connection; }

    QStringList events;
    QList<QVariantMap> launcherUpdates;
    uint lastNoticeId = 0;
    QVariantMap lastNoticeHints;

private slots:
    void onLauncherUpdate(const QString &applicationUri, const QVariantMap &properties);

private:
    QDBusConnection connection;
    QStringList ownedNames;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DesktopServices::Services)

class NotificationService final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    explicit NotificationService(DesktopServices &services) : QObject(&services), services(services) { }

public slots:
    uint Notify(const QString &applicationName, uint replacesId, const QString &icon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout);

private:
    DesktopServices &services;
};

class PortalInhibitService final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Inhibit")

public:
    explicit PortalInhibitService(DesktopServices &services) : QObject(&services), services(services) { }

public slots:
    // As the portal does: the request lies at a path made of the caller's name and token.
    QDBusObjectPath Inhibit(const QString &window, uint flags, const QVariantMap &options, const QDBusMessage &call);

private:
    DesktopServices &services;
};

class PortalRequest final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")

public:
    PortalRequest(DesktopServices &services, QString path)
        : QObject(&services), services(services), path(std::move(path))
    {
    }

public slots:
    void Close();

private:
    DesktopServices &services;
    QString path;
};

class LoginManagerService final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    explicit LoginManagerService(DesktopServices &services) : QObject(&services), services(services) { }

public slots:
    // The lock is the write end of a pipe; the read end tells when the last copy is closed.
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &who, const QString &why, const QString &mode);

private:
    DesktopServices &services;
};
