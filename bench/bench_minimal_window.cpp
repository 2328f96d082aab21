// The yardstick of bench_window_start: the least a Qt Widgets program does to show a
// window, and then waits.

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal Qt window"));
    window.resize(400, 300);
    window.show();
    return application.exec();
}
