#pragma once

#include "engine/converter/ConverterCapabilities.h"
#include "settings/Configuration.h"

#include <QDialog>
#include <QStringList>

#include <memory>
#include <optional>

class BannerView;
class BatchWatcher;
class StallWatch;
class ConversionList;
class Desktop;
class DesktopColorScheme;
class DesktopRunReports;
class FileListActions;
class JobOptionBoxes;
class JobScheduler;
class ListControl;
class NamePatternBox;
class OptionPanel;
class InstanceState;
class PresetChooser;
class ProbeQueue;
class QueueKeeper;
class ProcessControl;

// The main window. It owns the program's run-time state for as long as the program
// lives: the configuration, the conversion list and the conversion runs. It routes each
// control's event to the part that handles it, asks the desktop through `desktop` and
// ends the process through `process`.
class CTavrinMCDlg final : public QDialog
{
    Q_OBJECT

public:
    // commandLine: the program's arguments after its own name.
    CTavrinMCDlg(Desktop &desktop, ProcessControl &process, QStringList commandLine, QWidget *parent = nullptr);
    ~CTavrinMCDlg() override;

    // Brings the window up and runs it until the process ends.
    int DoModal();

    // Start-up: loads the configuration and brings the window up, visible, with the
    // focus in the "Media Format" list. Returns true.
    bool OnInitDialog();

    // What the installed ffmpeg can do, asked while the window comes up: the option panel
    // and the conversion runs go by it. What needs it waits for it: the lists settle
    // again, the hand-off selects its format, and a run asked for meanwhile starts.
    void takeConverterAnswer(const ConverterCapabilities &answer);
    // How the hardware encoders fared when tried, which comes after that answer when it
    // was not kept from an earlier start: the codec lists offer those that work.
    void takeHardwareAnswer(const HardwareVerdicts &verdicts);

    // "Conversion" and the Enter key: starts a run, or stops the one in progress.
    void OnConversion();

    // "Settings": the Settings dialog, modal; it applies its own changes.
    void OnSettings();

    // "Browse...": the folder chooser, opened in the output folder. The accepted folder
    // becomes the output folder; cancelling keeps the one chosen before.
    void OnBrowse();

    // Puts the window above all others, or among the ordinary ones again, at once; it
    // stays where it is, as large as it is, and shown.
    void setTopmost(bool topmost);

    // Escape, and the end of the close sequence: stops every conversion and ends the
    // process with exit code 0; nothing is saved or opened.
    void OnCancel();

    // Escape reaches the window as a rejection.
    void reject() override;

    const Configuration &currentConfiguration() const { return configuration; }
    OptionPanel &optionPanel();
    PresetChooser &presetChooser();
    ConversionList &conversionList();
    ProbeQueue &probeQueue();
    FileListActions &fileListActions();
    ListControl &listControl();
    JobScheduler &scheduler();
    NamePatternBox &outputNames();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void routeMessages();
    void initMainWindow();
    // Shows the windows dark while the desktop is.
    void followColorScheme();
    // Keeps Remove, Up and Down enabled exactly while they can act.
    void followListState();
    void placeWindow();
    void runCloseSequence();
    void showAboutBox();
    void showWindowMenu(const QPoint &position);
    void showRunState(bool running);
    void finishHandOff();
    // Brings back what this instance's state file and those of ended instances hold.
    void resumeQueue();
    // Shows the window above the others, as it was before it was minimised.
    void bringToFront();

    // What waits for ffmpeg's answer (takeConverterAnswer): a run asked for meanwhile
    // starts with it.
    struct AwaitedAnswer
    {
        bool runAsked = false;
    };

    Desktop &desktop;
    ProcessControl &process;
    ConverterCapabilities converter;
    // None once ffmpeg has answered what it can do.
    std::optional<AwaitedAnswer> awaitedAnswer = AwaitedAnswer {};
    bool initialised = false;
    QStringList commandLine;
    Configuration configuration;
    QString configPath;
    std::unique_ptr<OptionPanel> panel;
    std::unique_ptr<JobOptionBoxes> jobBoxes;
    std::unique_ptr<PresetChooser> presets;
    std::unique_ptr<ConversionList> list;
    std::unique_ptr<InstanceState> instance;
    // None when no state file could be had for this instance; the list then lives in memory.
    std::unique_ptr<QueueKeeper> keeper;
    // Destroyed before the list: its probes report into the list until they end.
    std::unique_ptr<ProbeQueue> probes;
    std::unique_ptr<FileListActions> listActions;
    std::unique_ptr<NamePatternBox> names;
    std::unique_ptr<BannerView> banner;
    // Destroyed before the list: its workers report into the list until they end.
    std::unique_ptr<JobScheduler> jobs;
    // Destroyed before the scheduler and the list they follow: what the desktop holds for
    // a run is let go even when the window goes during one.
    std::unique_ptr<BatchWatcher> runWatcher;
    std::unique_ptr<DesktopRunReports> runReports;
    std::unique_ptr<StallWatch> stallWatch;
    std::unique_ptr<DesktopColorScheme> colorScheme;
};
