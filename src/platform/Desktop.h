#pragma once

#include <QString>

class QUrl;
class QWidget;

// Everything the windows ask of the desktop: modal messages, pages opened in the
// user's browser, whether the computer is online. The program uses QtDesktop; tests
// put a recording stand-in in its place, so nothing blocks or leaves the machine.
class Desktop
{
public:
    enum class MessageIcon { Information, Warning };

    virtual ~Desktop() = default;

    // A modal message with a single OK button, owned by the given window.
    virtual void showMessage(QWidget *owner, const QString &caption, const QString &text,
                             MessageIcon icon) = 0;

    // Hands the address to the user's browser; whether that works is not examined.
    virtual void openUrl(const QUrl &url) = 0;

    virtual bool isOnline() = 0;
};
