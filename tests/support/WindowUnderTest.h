#pragma once

#include "RecordingDesktop.h"
#include "app/CTavrinMCDlg.h"
#include "ui/DialogTemplate.h"

#include <QTemporaryDir>

#include <memory>

class QComboBox;

// A main window as the program brings it up, with the user's configuration folder in a
// fresh temporary folder (XDG_CONFIG_HOME) and the desktop answered by RecordingDesktop.
class WindowUnderTest
{
public:
    WindowUnderTest();
    ~WindowUnderTest();

    // Before start: leaves a configuration file as an earlier run would have.
    void storeConfiguration(const Configuration &configuration);
    QString configurationFile() const;

    void start();

    CTavrinMCDlg &window() { return *dialog; }
    Configuration &configuration() { return dialog->configuration; }

    template <typename Control>
    Control *control(int id) const
    {
        return findControl<Control>(*dialog, id);
    }

    RecordingDesktop desktop;

private:
    QTemporaryDir configFolder;
    QByteArray previousConfigHome;
    std::unique_ptr<CTavrinMCDlg> dialog;
};

// What the user does to a drop-down: opens its list, moves to the entry and presses Enter.
void pickEntry(QComboBox *box, int position);

// Selects the whole text of an editable drop-down and deletes it with the keyboard.
void eraseTyping(QComboBox *box);

// The entries of a drop-down.
QStringList entriesOf(const QComboBox *box);
