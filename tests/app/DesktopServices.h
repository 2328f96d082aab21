#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// Stand-ins for the desktop's services on the test's private bus, which serves as session
// and system bus alike. Each records, in `events`, what it is told and when a hold ends:
//   "notify <summary>: <body>"
//   "inhibit portal <flags>: <reason>", "release portal"
//   "inhibit login1 <what> <mode>: <why>", "release login1" (once the lock is closed)
//   "read <ReadOne or Read> <group> <key>" (the portal's settings)
// and the launcher entry's updates for tavrinmc.desktop in `launcherUpdates`.
class DesktopServices final : public QObject
{
    Q_OBJECT

public:
    // appearance: the portal's settings, which come with the portal's inhibition.
    enum Service { notifications = 1, portal = 2, login = 4, appearance = 8 };
    Q_DECLARE_FLAGS(Services, Service)

    // Offers the services under their names, from a connection of its own; they are gone
    // again when the object is.
    explicit DesktopServices(Services offered);
    ~DesktopServices() override;

    // Activates the notice shown last, as a click on it does.
    void activateLastNotice();

    // Tells the settings' listeners that the colour scheme is now the value.
    void changeColorScheme(const QVariant &value);

    void record(const QString &event) { events << event; }
    QDBusConnection &bus() { return connection; }

    QStringList events;
    QList<QVariantMap> launcherUpdates;
    uint lastNoticeId = 0;
    QVariantMap lastNoticeHints;
    // What the portal's settings answer for the colour scheme, and whether they know
    // ReadOne (false: a portal of version 1, which knows only Read).
    QVariant colorScheme = 0u;
    bool knowsReadOne = true;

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

class PortalSettingsService final : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    PortalSettingsService(QObject *portalObject, DesktopServices &services)
        : QDBusAbstractAdaptor(portalObject), services(services)
    {
    }

public slots:
    QDBusVariant ReadOne(const QString &group, const QString &key, const QDBusMessage &call);
    // As the portal does, the value wrapped in one variant more.
    QDBusVariant Read(const QString &group, const QString &key);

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
