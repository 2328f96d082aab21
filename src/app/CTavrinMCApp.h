#pragma once

#include <QApplication>
#include <QStringList>

// The application object. The program lives as long as its main window.
class CTavrinMCApp final : public QApplication
{
    Q_OBJECT

public:
    // argc and argv go to Qt; commandLine is what follows the program's own name.
    CTavrinMCApp(int &argc, char **argv, QStringList commandLine);

    // Runs the main window modally. Returns false: no event loop is to follow, the
    // process has ended inside the window by then.
    bool InitInstance();

private:
    QStringList commandLine;
};
