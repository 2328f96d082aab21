#include "RecordingDesktop.h"

#include <QUrl>

void RecordingDesktop::showMessage(QWidget *, const QString &caption, const QString &text, MessageIcon)
{
    calls << QStringLiteral("message %1: %2").arg(caption, text);
}

void RecordingDesktop::openUrl(const QUrl &url)
{
    if (whenOpening)
        whenOpening();
    calls << QStringLiteral("open ") + url.toString();
}

bool RecordingDesktop::isOnline()
{
    calls << QStringLiteral("online?");
    return online;
}

void RecordingDesktop::pause(std::chrono::milliseconds duration)
{
    calls << QStringLiteral("pause %1").arg(duration.count());
}

void RecordingDesktop::exitProcess(int exitCode)
{
    calls << QStringLiteral("exit %1").arg(exitCode);
}
