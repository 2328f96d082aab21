/*
 * Plays the desktop's D-Bus services for the tests and notes what they are told. The constructor
 * registers the chosen service objects on a connection of its own; the bus then calls their slots,
 * which write to the shared `events` and notice fields of the owning DesktopServices. Signals go
 * the other way, sent by the test through the same connection. Holds end in two ways: a portal
 * hold by Close() on its request object, a login1 hold when its pipe is closed.
 */
#include "DesktopServices.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString connectionName()
{
    // connectToBus() hands back an existing connection for a name already in use, so the count
    // keeps two objects alive at once on separate connections.
    static int made = 0;
    return QStringLiteral("desktop services %1").arg(++made);
}

} // namespace

DesktopServices::DesktopServices(Services offered)
    : connection(QDBusConnection::connectToBus(QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS")),
                                               connectionName()))
{
    // The object is registered before the name is requested, so whoever sees the name finds the
    // object in place. Only names really obtained are kept for release.
    const auto offer = [this](const QString &name, const QString &path, QObject *service) {
        connection.registerObject(path, service, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAdaptors);
        if (connection.registerService(name))
            ownedNames << name;
    };
    if (offered & notifications)
        offer("org.freedesktop.Notifications", "/org/freedesktop/Notifications", new NotificationService(*this));
    if (offered & (portal | appearance)) {
        auto *portalObject = new PortalInhibitService(*this);
        if (offered & appearance)
            new PortalSettingsService(portalObject, *this);
        offer("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop", portalObject);
    }
    if (offered & login)
        offer("org.freedesktop.login1", "/org/freedesktop/login1", new LoginManagerService(*this));
    connection.connect(QString(), QString(), "com.canonical.Unity.LauncherEntry", "Update", this,
                       SLOT(onLauncherUpdate(QString, QVariantMap)));
}

DesktopServices::~DesktopServices()
{
    for (const QString &name : ownedNames)
        connection.unregisterService(name);
    // The connection closes only when no QDBusConnection refers to it, so the member is emptied
    // first; the name is fetched before that, as the emptied one no longer has it.
    const QString name = connection.name();
    connection = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(name);
}

void DesktopServices::activateLastNotice()
{
    QDBusMessage signal = QDBusMessage::createSignal("/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                                     "ActionInvoked");
    signal << lastNoticeId << QStringLiteral("default");
    connection.send(signal);
}

void DesktopServices::changeColorScheme(const QVariant &value)
{
    // Stored before the signal, so a read it prompts gives the new value.
    colorScheme = value;
    QDBusMessage signal = QDBusMessage::createSignal("/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings",
                                                     "SettingChanged");
    signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
           << QVariant::fromValue(QDBusVariant(value));
    connection.send(signal);
}

QDBusVariant PortalSettingsService::ReadOne(const QString &group, const QString &key, const QDBusMessage &call)
{
    // Recorded before the refusal, so a failed try shows in `events` too. The delayed reply keeps
    // Qt from sending the returned value after the error.
    services.record(QStringLiteral("read ReadOne %1 %2").arg(group, key));
    if (!services.knowsReadOne) {
        call.setDelayedReply(true);
        services.bus().send(call.createErrorReply(QDBusError::UnknownMethod, "No such method ReadOne"));
        return {};
    }
    return QDBusVariant(services.colorScheme);
}

QDBusVariant PortalSettingsService::Read(const QString &group, const QString &key)
{
    services.record(QStringLiteral("read Read %1 %2").arg(group, key));
    return QDBusVariant(QVariant::fromValue(QDBusVariant(services.colorScheme)));
}

void DesktopServices::onLauncherUpdate(const QString &applicationUri, const QVariantMap &properties)
{
    if (applicationUri == "application://tavrinmc.desktop")
        launcherUpdates << properties;
}

uint NotificationService::Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
                                 const QStringList &, const QVariantMap &hints, int)
{
    services.record(QStringLiteral("notify %1: %2").arg(summary, body));
    services.lastNoticeHints = hints;
    // Ids count up from 1, also for a notice that replaces another.
    return ++services.lastNoticeId;
}

QDBusObjectPath PortalInhibitService::Inhibit(const QString &, uint flags, const QVariantMap &options,
                                              const QDBusMessage &call)
{
    // A caller :1.42 with the token t1 gets a path that ends in request/1_42/t1.
    QString sender = call.service().mid(1);
    sender.replace(u'.', u'_');
    const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                             .arg(sender, options.value("handle_token").toString());
    services.bus().registerObject(path, new PortalRequest(services, path), QDBusConnection::ExportAllSlots);
    services.record(QStringLiteral("inhibit portal %1: %2").arg(flags).arg(options.value("reason").toString()));
    return QDBusObjectPath(path);
}

void PortalRequest::Close()
{
    services.record(QStringLiteral("release portal"));
    services.bus().unregisterObject(path);
    // Deleted later because its own slot is still running.
    deleteLater();
}

QDBusUnixFileDescriptor LoginManagerService::Inhibit(const QString &what, const QString &, const QString &why,
                                                     const QString &mode)
{
    // Close-on-exec keeps a child process from inheriting the write end, which would hold the lock
    // open.
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return {};
    const int readEnd = ends[0];
    auto *watch = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(watch, &QSocketNotifier::activated, this, [this, watch, readEnd] {
        char byte = 0;
        // A byte written to the lock is swallowed; a read of 0 means that no write end is left.
        if (::read(readEnd, &byte, 1) > 0)
            return;
        services.record(QStringLiteral("release login1"));
        watch->setEnabled(false);
        watch->deleteLater();
        ::close(readEnd);
    });
    // The reply carries a copy of the write end; this one closes now.
    const QDBusUnixFileDescriptor lock(ends[1]);
    ::close(ends[1]);
    services.record(QStringLiteral("inhibit login1 %1 %2: %3").arg(what, mode, why));
    return lock;
}
