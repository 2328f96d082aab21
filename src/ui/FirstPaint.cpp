#include "ui/FirstPaint.h"

#include <QEvent>
#include <QTimer>

#include <utility>

namespace {

// Runs its work once, on the window's first paint or at the latest delay, whichever
// comes first, and then goes.
class FirstPaintWatch final : public QObject
{
public:
    FirstPaintWatch(QWidget &window, std::function<void()> work, std::chrono::milliseconds latest)
        : QObject(&window)
        , work(std::move(work))
    {
        window.installEventFilter(this);
        QTimer::singleShot(latest, this, &FirstPaintWatch::run);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Queued, so that the paint reaches the screen before the work begins.
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, &FirstPaintWatch::run);
        return false;
    }

private:
    void run()
    {
        if (!work)
            return;
        std::exchange(work, nullptr)();
        deleteLater();
    }

    std::function<void()> work;
};

} // namespace

void whenFirstPainted(QWidget &window, std::function<void()> work, std::chrono::milliseconds latest)
{
    new FirstPaintWatch(window, std::move(work), latest);
}
