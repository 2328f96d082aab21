#pragma once

#include <QApplication>

// The application object. The program lives as long as its main window.
class CTavrinMCApp final : public QApplication
{
    Q_OBJECT

public:
    CTavrinMCApp(int &argc, char **argv);

    // Runs the main window modally. Returns false: no event loop is to follow, the
    // process has ended inside the window by then.
    bool InitInstance();
};
