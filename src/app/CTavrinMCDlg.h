#pragma once

#include "settings/Configuration.h"

#include <QDialog>
#include <QStringList>

#include <atomic>
#include <memory>

class Desktop;
class ListControl;
class OptionPanel;
class ProcessControl;

// The main window. It owns the program's run-time state for as long as the program
// lives: the configuration, the conversion list and the bookkeeping of a conversion
// run. It asks the desktop through `desktop` and ends the process through `process`.
class CTavrinMCDlg final : public QDialog
{
    Q_OBJECT

public:
    // commandLine: the program's arguments after its own name.
    CTavrinMCDlg(Desktop &desktop, ProcessControl &process, QStringList commandLine,
                 QWidget *parent = nullptr);
    ~CTavrinMCDlg() override;

    // Brings the window up and runs it until the process ends.
    int DoModal();

    // Start-up: loads the configuration and brings the window up, visible, with the
    // focus in the "Media Format" list. Returns true.
    bool OnInitDialog();

    // "Conversion" and the Enter key.
    void OnConversion();

    // Escape, and the end of the close sequence: ends the process at once with exit
    // code 0; nothing is stopped, saved or opened.
    void OnCancel();

    // Escape reaches the window as a rejection.
    void reject() override;

    OptionPanel &optionPanel();
    ListControl &conversionList();

    // The state other parts of the program work on.
    Configuration configuration;
    QString configPath;
    QString programFolder;
    QStringList commandLine;
    // 1 while a conversion run is in progress; workers read its fall to 0 as the cancel.
    std::atomic<qint32> conversionActive {0};
    // Workers started and not yet ended.
    std::atomic<qint32> runningCount {0};
    // The row started last in the current run; 0 when no run is active.
    qint32 lastStartedRow = 0;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void routeMessages();
    void initMainWindow();
    void createListColumns();
    void placeWindow();
    void runCloseSequence();
    void stopAllConversions();
    void showAboutBox();
    void showWindowMenu(const QPoint &position);

    Desktop &desktop;
    ProcessControl &process;
    std::unique_ptr<OptionPanel> panel;
};
