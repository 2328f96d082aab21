#include "app/CTavrinMCApp.h"

#include "app/CTavrinMCDlg.h"
#include "engine/converter/ConverterCapabilities.h"
#include "engine/converter/HardwareTrials.h"
#include "platform/ProfileStore.h"
#include "platform/TerminationSignals.h"
#include "ui/FirstPaint.h"
#include "ui/QtDesktop.h"
#include "ui/SystemProcessControl.h"

#include <thread>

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
    CTavrinMCDlg window(desktop, process, commandLine);
    // ffmpeg takes a moment to answer, and its start costs more processor time than the
    // window's: it is asked once the window has painted, and the window settles on the
    // answer. The hardware encoders are tried after it, unless their verdicts were kept.
    std::jthread asking;
    whenFirstPainted(window, [&window, &asking] {
        asking = std::jthread([&window](std::stop_token stop) {
            ConverterCapabilities answer = askConverterCapabilities();
            answer.hardware = keptHardwareVerdicts(answer);
            QMetaObject::invokeMethod(&window, [&window, answer] { window.takeConverterAnswer(answer); },
                                      Qt::QueuedConnection);
            if (answer.hardware || !answer.known)
                return;
            const HardwareVerdicts verdicts = hardwareVerdicts(answer, stop);
            if (stop.stop_requested())
                return;
            QMetaObject::invokeMethod(&window, [&window, verdicts] { window.takeHardwareAnswer(verdicts); },
                                      Qt::QueuedConnection);
        });
    });
    // Asked to end by the system, the program ends as Escape ends it: no conversion is
    // left running and nothing half written stays behind.
    const TerminationSignals termination;
    connect(&termination, &TerminationSignals::terminationRequested, &window, &CTavrinMCDlg::OnCancel);
    window.DoModal();
    return false;
}
