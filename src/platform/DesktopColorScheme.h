#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QString>

// Whether the desktop wants programs dark, as its portal says: the key "color-scheme" of
// "org.freedesktop.appearance" in org.freedesktop.portal.Settings (1 dark, 0 no
// preference, 2 light), read once at the start and followed through its SettingChanged
// signal. Nothing waits for the portal; without one, or with an answer of another kind,
// the desktop counts as not dark.
class DesktopColorScheme final : public QObject
{
    Q_OBJECT

public:
    explicit DesktopColorScheme(QObject *parent = nullptr);

    bool prefersDark() const { return dark; }

signals:
    void prefersDarkChanged(bool dark);

private slots:
    void onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    // ReadOne, which portals of version 2 and later answer, else Read.
    void read(const QString &method);
    void take(const QVariant &value);

    bool dark = false;
};
