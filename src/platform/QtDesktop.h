#pragma once

#include "platform/Desktop.h"

// The desktop as Qt reaches it: QMessageBox, QFileDialog, QDesktopServices and the
// connectivity test of the core library.
class QtDesktop final : public Desktop
{
public:
    void showMessage(QWidget *owner, const QString &caption, const QString &text,
                     MessageIcon icon) override;
    void openUrl(const QUrl &url) override;
    bool isOnline() override;
    QStringList chooseFilesToOpen(QWidget *owner, const QString &title) override;
    void openFile(const QString &path) override;
};
