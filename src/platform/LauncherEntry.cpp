#include "platform/LauncherEntry.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <cmath>

namespace {

const QString objectPath = QStringLiteral("/tavrinmc/LauncherEntry");

} // namespace

LauncherEntry::LauncherEntry(const QString &desktopEntry)
    : applicationUri(QStringLiteral("application://") + desktopEntry)
{
}

LauncherEntry::~LauncherEntry()
{
    if (shown)
        clear();
}

void LauncherEntry::show(double progress, int count)
{
    // Rounded down to a whole percent: 0.421 and 0.428 both give 42, so with the same count the
    // second is not sent.
    const std::pair<int, int> seen {int(std::floor(progress * 100)), count};
    if (shown == seen)
        return;
    shown = seen;
    update({{QStringLiteral("progress"), progress},
            {QStringLiteral("progress-visible"), true},
            {QStringLiteral("count"), qint64(count)},
            {QStringLiteral("count-visible"), true}});
}

void LauncherEntry::clear()
{
    // Forgotten, so that showing the same values again after a clear is sent.
    shown.reset();
    update({{QStringLiteral("progress-visible"), false}, {QStringLiteral("count-visible"), false}});
}

void LauncherEntry::update(const QVariantMap &properties)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(objectPath, QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                                     QStringLiteral("Update"));
    signal << applicationUri << properties;
    bus.send(signal);
}
