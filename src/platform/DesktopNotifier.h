#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

// Notices on the desktop, through the org.freedesktop.Notifications service of the
// session bus. Nothing waits for the service: without a session bus or without the
// service nothing shows, and nothing is reported.
class DesktopNotifier final : public QObject
{
    Q_OBJECT

public:
    // applicationName and desktopEntry ("tavrinmc") name the program to the service,
    // which also shows the entry's icon.
    DesktopNotifier(QString applicationName, QString desktopEntry, QObject *parent = nullptr);

    // Shows a notice that the user can activate.
    void notify(const QString &summary, const QString &body);

signals:
    // The user activated the notice shown last.
    void activated();

private slots:
    void onActionInvoked(uint id, const QString &actionKey);

private:
    void listenTo(QDBusConnection bus, const QString &server);

    QString applicationName;
    QString desktopEntry;
    // The server's unique bus name, the one sender whose ActionInvoked is heard.
    QString listenedServer;
    uint shownId = 0; // the service's number of the notice shown last; 0 for none
};
