#pragma once

#include "RecordingDesktop.h"
#include "TestSupport.h"
#include "app/CTavrinMCDlg.h"
#include "list/ConversionList.h"
#include "list/SavedQueue.h"
#include "ui/FileListActions.h"
#include "ui/ListControl.h"
#include "ui/DialogTemplate.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

class QComboBox;

// A main window as the program brings it up, with the user's configuration, data and
// state folders in fresh temporary folders (XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_STATE_HOME)
// and the desktop
// answered by RecordingDesktop.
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
    // Before start: leaves a saved list as an instance that has ended would have.
    void storeSavedList(const QList<SavedRow> &rows);
    // Where the window keeps the user's presets.
    QString presetFolder() const;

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
    // Right-clicks the row, as the user does, and picks the entry of the menu that opens
    // should it be enabled. Returns the menu's entries as shown, a disabled one in
    // brackets ("(Remove)"); none when no menu opened.
    QStringList pickFromRowMenu(int row, const QString &entry);
    // Clicks the row with the keyboard modifiers, as the user selects rows.
    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The enabled state of the push buttons with the ids, "Remove" or "(Remove)" each.
    QStringList buttonStates(std::initializer_list<int> ids) const;

    template <typename Control>
    Control *control(int id) const
    {
        return findControl<Control>(*dialog, id);
    }

    RecordingDesktop desktop;

private:
    QTemporaryDir configFolder;
    QTemporaryDir dataFolder;
    QByteArray previousConfigHome;
    QByteArray previousDataHome;
    // Where the window keeps its list: a folder of its own, so that no test resumes another's.
    QTemporaryDir stateFolder;
    EnvironmentOverride stateHome {"XDG_STATE_HOME", stateFolder.path()};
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

// Hands the widget of that class that `shown` finds (QApplication::activeModalWidget,
// activePopupWidget) to `answer` once it shows. Gives up when none has come after a
// number of turns of the event loop.
template <typename Widget>
void whenShown(QWidget *(*shown)(), std::function<void(Widget &)> answer, int turnsLeft = 100)
{
    QTimer::singleShot(0, [shown, answer, turnsLeft] {
        auto *widget = qobject_cast<Widget *>(shown());
        if (widget == nullptr) {
            if (turnsLeft > 0)
                whenShown<Widget>(shown, answer, turnsLeft - 1);
            return;
        }
        answer(*widget);
    });
}

// Hands the modal dialog of that class to `answer` once it shows, and closes it should
// `answer` have left it open (a failed check returns early).
template <typename Dialog>
void whenModalOpens(std::function<void(Dialog &)> answer)
{
    whenShown<Dialog>(&QApplication::activeModalWidget, [answer](Dialog &dialog) {
        answer(dialog);
        if (dialog.isVisible())
            dialog.reject();
    });
}
