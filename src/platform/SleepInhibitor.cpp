/*
 * Holds off suspend and idle through asynchronous D-Bus calls whose answers may come after the
 * hold has ended. hold numbers each new hold and asks the portal if the session bus is connected,
 * otherwise login1; a portal that answers with an error also leads to login1. Each answer carries
 * the number of its hold and is kept only while that hold is in place. release sets the number to
 * 0, closes the portal's request and drops login1's descriptor.
 */
#include "platform/SleepInhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
// The portal's flags for suspending and for going idle.
constexpr uint portalSuspendAndIdle = 4 | 8;

const QString loginService = QStringLiteral("org.freedesktop.login1");
const QString loginPath = QStringLiteral("/org/freedesktop/login1");

// With a token of ours, the portal's request lies at a path known before its answer
// comes, so that it can be closed even when the answer never does.
QString portalRequestPath(const QDBusConnection &bus, const QString &token)
{
    // A connection named ":1.42" gives "1_42", so the token "tavrinmc1" lies at
    // .../request/1_42/tavrinmc1.
    QString sender = bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

// The watcher is a child of owner and the connection ends with it, so answer never runs on an
// owner that is gone.
template <typename Answer>
void whenAnswered(QObject *owner, const QDBusPendingCall &call, Answer answer)
{
    auto *watcher = new QDBusPendingCallWatcher(call, owner);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, owner, [answer](QDBusPendingCallWatcher *w) {
        answer(*w);
        w->deleteLater();
    });
}

} // namespace

SleepInhibitor::SleepInhibitor(QString who, QObject *parent) : QObject(parent), who(std::move(who)) { }

SleepInhibitor::~SleepInhibitor()
{
    release();
}

void SleepInhibitor::hold(const QString &why)
{
    // A second hold changes nothing: the first stays, with its own reason.
    if (heldNumber != 0)
        return;
    // Numbers are not reused: if hold 1 is released and hold 2 begins, a late answer to 1 does not
    // pass for an answer to 2.
    heldNumber = ++lastNumber;
    const QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected())
        askPortal(session, why);
    else
        askLogin(why);
}

void SleepInhibitor::askPortal(QDBusConnection bus, const QString &why)
{
    // Unique in the process, whose connection the portal knows it by.
    static quint64 requestsMade = 0;
    const QString token = QStringLiteral("tavrinmc%1").arg(++requestsMade);
    const QString knownRequest = portalRequestPath(bus, token);
    // Set before the answer comes, so that a release in between has a request to close.
    portalRequest = knownRequest;
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath,
                                                       QStringLiteral("org.freedesktop.portal.Inhibit"),
                                                       QStringLiteral("Inhibit"));
    call << QString() << portalSuspendAndIdle
         << QVariantMap {{QStringLiteral("reason"), why}, {QStringLiteral("handle_token"), token}};
    const quint64 hold = heldNumber;
    whenAnswered(this, bus.asyncCall(call), [this, hold, why, knownRequest](const QDBusPendingCall &answer) {
        const QDBusPendingReply<QDBusObjectPath> reply = answer;
        if (!reply.isValid()) {
            // No portal: login1 holds it instead.
            if (isCurrent(hold)) {
                // The request came to nothing, so release must not try to close it.
                portalRequest.clear();
                askLogin(why);
            }
            return;
        }
        const QString handle = reply.value().path();
        // While the hold is in place the portal's own handle replaces the foretold one, as the two
        // may differ.
        if (isCurrent(hold))
            portalRequest = handle;
        else if (handle != knownRequest) // a portal that ignored the token; the release closed the other
            closePortalRequest(handle);
    });
}

void SleepInhibitor::askLogin(const QString &why)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(loginService, loginPath,
                                                       QStringLiteral("org.freedesktop.login1.Manager"),
                                                       QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep:idle") << who << why << QStringLiteral("block");
    const quint64 hold = heldNumber;
    whenAnswered(this, bus.asyncCall(call), [this, hold](const QDBusPendingCall &answer) {
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = answer;
        // A late lock closes as the reply goes.
        if (reply.isValid() && isCurrent(hold))
            loginLock = reply.value();
    });
}

void SleepInhibitor::release()
{
    // From here on isCurrent is false for the answers still under way.
    heldNumber = 0;
    if (!portalRequest.isEmpty())
        closePortalRequest(portalRequest);
    portalRequest.clear();
    // Closing the descriptor ends login1's lock.
    loginLock = QDBusUnixFileDescriptor();
}

void SleepInhibitor::closePortalRequest(const QString &handle) const
{
    // Sent without waiting for a reply, so the destructor can use it too.
    QDBusConnection::sessionBus().send(QDBusMessage::createMethodCall(
        portalService, handle, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Close")));
}
