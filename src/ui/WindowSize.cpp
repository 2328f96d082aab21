/*
 * Reads and writes two settings, the size and the maximised flag, in a profile store opened afresh
 * for each call. Restoring clamps the kept size and then adds the maximised state on top of it.
 */
#include "ui/WindowSize.h"

#include "platform/ProfileStore.h"

#include <QScreen>
#include <QWidget>

namespace {

const QString sizeKey = QStringLiteral("MainWindow/Size");
const QString maximisedKey = QStringLiteral("MainWindow/Maximized");

} // namespace

void restoreWindowSize(QWidget &window)
{
    const std::unique_ptr<QSettings> store = openProfileStore();
    const QSize kept = store->value(sizeKey).toSize();
    if (kept.isValid()) {
        QSize size = kept.expandedTo(window.minimumSize());
        // The minimum is applied last, so it wins over the screen: a minimum width of 800 on 700
        // available gives 800.
        if (const QScreen *screen = window.screen())
            size = size.boundedTo(screen->availableSize()).expandedTo(window.minimumSize());
        window.resize(size);
    }
    if (store->value(maximisedKey).toBool())
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void keepWindowSize(const QWidget &window)
{
    const std::unique_ptr<QSettings> store = openProfileStore();
    const bool maximised = window.isMaximized();
    // A maximised window keeps the size it returns to.
    store->setValue(sizeKey, maximised ? window.normalGeometry().size() : window.size());
    store->setValue(maximisedKey, maximised);
}
