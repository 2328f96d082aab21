#include "app/CTavrinMCApp.h"

#include <QFile>
#include <QStringList>

int main(int argc, char **argv)
{
    // The arguments are the hand-off of a file manager: a format, a folder and file
    // names, each exactly as given. Qt is shown none of them, so that a file named like
    // one of its own options ("-style", "-reverse") is neither taken nor acted upon.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    int qtArgc = 1;
    CTavrinMCApp app(qtArgc, argv, arguments);
    return app.InitInstance() ? app.exec() : 0;
}
