/*
 * Sends each notice without waiting and keeps the number that the service answers with. The same
 * answer tells which server showed the notice, and activations are then heard from that server
 * alone. An activation is passed on only when its number and action match the notice shown last.
 */
#include "platform/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
// The action that activating the notice itself invokes.
const QString defaultAction = QStringLiteral("default");
// Let the service decide how long the notice stays.
constexpr int serviceTimeout = -1;

} // namespace

DesktopNotifier::DesktopNotifier(QString applicationName, QString desktopEntry, QObject *parent)
    : QObject(parent), applicationName(std::move(applicationName)), desktopEntry(std::move(desktopEntry))
{
}

void DesktopNotifier::notify(const QString &summary, const QString &body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    // Order and types must fit the signature of Notify. The zero says that no earlier notice is
    // replaced; it must be unsigned, as a plain 0 would be sent as a signed integer.
    call << applicationName << uint(0) << desktopEntry << summary << body
         << QStringList {defaultAction, QStringLiteral("Show")}
         << QVariantMap {{QStringLiteral("desktop-entry"), desktopEntry}} << serviceTimeout;
    auto *answer = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this, bus](QDBusPendingCallWatcher *watcher) {
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isValid()) {
            shownId = reply.value();
            // The sender of a reply is a unique name such as ":1.42", not the well-known one. A
            // restarted service has another, and the subscription moves to it with the next
            // notice.
            listenTo(bus, reply.reply().service());
        }
        watcher->deleteLater();
    });
}

void DesktopNotifier::listenTo(QDBusConnection bus, const QString &server)
{
    // Only the server that showed the notice may say it was activated: any program on
    // the bus can send a signal of the same name and shape.
    if (server == listenedServer)
        return;
    const QString signal = QStringLiteral("ActionInvoked");
    if (!listenedServer.isEmpty())
        bus.disconnect(listenedServer, path, interface, signal, this, SLOT(onActionInvoked(uint, QString)));
    // When the subscription fails the name stays empty, so the next notice tries again.
    listenedServer = bus.connect(server, path, interface, signal, this, SLOT(onActionInvoked(uint, QString)))
                         ? server
                         : QString();
}

void DesktopNotifier::onActionInvoked(uint id, const QString &actionKey)
{
    // Zero means that no notice has been acknowledged yet.
    if (shownId != 0 && id == shownId && actionKey == defaultAction)
        emit activated();
}
