#include "app/CTavrinMCApp.h"

#include "app/CTavrinMCDlg.h"
#include "platform/QtDesktop.h"
#include "platform/SystemProcessControl.h"

#include <QFileInfo>
#include <QSettings>

CTavrinMCApp::CTavrinMCApp(int &argc, char **argv, QStringList commandLine)
    : QApplication(argc, argv)
    , commandLine(std::move(commandLine))
{
}

bool CTavrinMCApp::InitInstance()
{
    // The per-user profile store: <config folder>/Local AppWizard-Generated Applications/
    // <executable's base name>.ini. Only the output folder chooser keeps values there.
    setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    setApplicationName(QFileInfo(applicationFilePath()).completeBaseName());
    QSettings::setDefaultFormat(QSettings::IniFormat);

    QtDesktop desktop;
    SystemProcessControl process;
    CTavrinMCDlg window(desktop, process, commandLine);
    window.DoModal();
    return false;
}
