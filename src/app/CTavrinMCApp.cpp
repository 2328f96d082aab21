#include "app/CTavrinMCApp.h"

#include "app/CTavrinMCDlg.h"
#include "engine/ConverterCapabilities.h"
#include "platform/ProfileStore.h"
#include "ui/QtDesktop.h"
#include "ui/SystemProcessControl.h"

CTavrinMCApp::CTavrinMCApp(int &argc, char **argv, QStringList commandLine)
    : QApplication(argc, argv)
    , commandLine(std::move(commandLine))
{
}

bool CTavrinMCApp::InitInstance()
{
    // The names of the per-user profile store (ProfileStore), where only the output
    // folder chooser keeps values.
    setOrganizationName(profileStoreRoot);
    setApplicationName(programBaseName());

    QtDesktop desktop;
    SystemProcessControl process;
    CTavrinMCDlg window(desktop, process, askConverterCapabilities(), commandLine);
    window.DoModal();
    return false;
}
