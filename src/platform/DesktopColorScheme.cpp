/*
 * Keeps one flag in step with the desktop portal over the session bus. The answer to the first
 * query and the later change signals both end in take, which emits only when the flag really
 * changes. The flag starts as false, so a dark desktop is announced by the signal some time after
 * construction.
 */
#include "platform/DesktopColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");
constexpr uint prefersDarkValue = 1;

// Read wraps the value in one variant more than ReadOne does; a value may come wrapped
// in D-Bus variants at any depth.
QVariant unwrapped(QVariant value)
{
    // A uint wrapped twice takes two passes. A value wrapped deeper than four times stays wrapped,
    // and take then counts it as not dark.
    for (int depth = 0; depth < 4 && value.userType() == qMetaTypeId<QDBusVariant>(); ++depth)
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

DesktopColorScheme::DesktopColorScheme(QObject *parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribed before the first query is sent, so that a change made in between is not missed.
    bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    read(QStringLiteral("ReadOne"));
}

void DesktopColorScheme::read(const QString &method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, method);
    call << appearanceGroup << colorSchemeKey;
    // This object owns the watcher and is the context of the connection, so an answer that comes
    // after its destruction calls nothing.
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, method](QDBusPendingCallWatcher *answer) {
        answer->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *answer;
        if (!reply.isError()) {
            take(reply.argumentAt(0));
            return;
        }
        // A portal older than ReadOne answers that it knows no such method.
        if (method == u"ReadOne" && reply.error().type() == QDBusError::UnknownMethod)
            read(QStringLiteral("Read"));
    });
}

void DesktopColorScheme::onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    // The signal reports changes of other settings too.
    if (group == appearanceGroup && key == colorSchemeKey)
        take(value.variant());
}

void DesktopColorScheme::take(const QVariant &value)
{
    const QVariant scheme = unwrapped(value);
    const bool nowDark = scheme.userType() == QMetaType::UInt && scheme.toUInt() == prefersDarkValue;
    if (nowDark == dark)
        return;
    dark = nowDark;
    emit prefersDarkChanged(dark);
}
