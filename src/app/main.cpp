#include "app/CTavrinMCApp.h"

int main(int argc, char **argv)
{
    CTavrinMCApp app(argc, argv);
    return app.InitInstance() ? app.exec() : 0;
}
