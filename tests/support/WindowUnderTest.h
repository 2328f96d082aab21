#pragma once

#include "RecordingDesktop.h"
#include "TestSupport.h"
#include "app/CTavrinMCDlg.h"
#include "list/ConversionList.h"
#include "ui/FileListActions.h"
#include "ui/ListControl.h"
#include "ui/DialogTemplate.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

class QComboBox;

// A main window as the program brings it up, with the user's configuration folder in a
// fresh temporary folder (XDG_CONFIG_HOME) and the desktop answered by RecordingDesktop.
class WindowUnderTest
{
public:
    // arguments: the program's arguments after its own name, as the hand-off gives them.
    // converter: what the window is told the installed ffmpeg can do, at once; by
    // default what the ffmpeg of this machine can do. None: the window has no answer yet.
    explicit WindowUnderTest(const QStringList &arguments = {},
                             const std::optional<ConverterCapabilities> &converter = installedCapabilities());
    ~WindowUnderTest();

    // Before start: leaves a configuration file as an earlier run would have.
    void storeConfiguration(const Configuration &configuration);
    QString configurationFile() const;

    void start();
    // Starts with the configuration stored as the one to load.
    void startWith(const Configuration &configuration);

    CTavrinMCDlg &window() { return *dialog; }
    const Configuration &configuration() const { return dialog->currentConfiguration(); }
    ConversionList &files() { return dialog->conversionList(); }
    FileListActions &actions() { return dialog->fileListActions(); }
    ListControl &list() { return dialog->listControl(); }

    // The rows as the user sees them: the cells of every column, joined by "|".
    QStringList shownRows() const;
    // Clicks the push button with the id, as the user does.
    void click(int id);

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

// Whether the list shows the entry when it opens; a hidden entry is absent.
bool isEntryOffered(const QComboBox *box, int position);

// The entries the list shows when it opens.
QStringList offeredEntries(const QComboBox *box);

// Hands the modal dialog of that class to `answer` once it shows, and closes it should
// `answer` have left it open (a failed check returns early). Gives up when none has come
// after a number of turns of the event loop.
template <typename Dialog>
void whenModalOpens(std::function<void(Dialog &)> answer, int turnsLeft = 100)
{
    QTimer::singleShot(0, [answer, turnsLeft] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            if (turnsLeft > 0)
                whenModalOpens<Dialog>(answer, turnsLeft - 1);
            return;
        }
        answer(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}
