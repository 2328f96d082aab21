/*
 * Brings up the main window inside temporary folders and drives it with the mouse and keyboard
 * events a user would cause. The environment is redirected before the window is made and put back
 * after it is destroyed. A test constructs the object, stores a configuration or list if it needs
 * one, calls start, and then clicks and picks. What the window shows is read back as texts, with
 * disabled buttons and menu entries in brackets, so that tests can compare whole lists.
 */
#include "WindowUnderTest.h"

#include "settings/ConfigurationFile.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QListView>
#include <QPushButton>
#include <QTest>

namespace {

QString shownEnabled(const QString &text, bool enabled)
{
    return enabled ? text : u'(' + text + u')';
}

} // namespace

WindowUnderTest::WindowUnderTest(const QStringList &arguments, const std::optional<ConverterCapabilities> &converter)
    : previousConfigHome(qgetenv("XDG_CONFIG_HOME"))
    , previousDataHome(qgetenv("XDG_DATA_HOME"))
{
    // The old values were saved by the initialisers above. The redirection must come before the
    // window is made, so that nothing it looks up while being built comes from the user's own
    // folders.
    qputenv("XDG_CONFIG_HOME", configFolder.path().toUtf8());
    qputenv("XDG_DATA_HOME", dataFolder.path().toUtf8());
    dialog = std::make_unique<CTavrinMCDlg>(desktop, desktop, arguments);
    if (converter)
        dialog->takeConverterAnswer(*converter);
}

WindowUnderTest::~WindowUnderTest()
{
    // The window goes while the variables still name the temporary folders, so that anything it
    // does on its way out stays inside them.
    dialog.reset();
    qputenv("XDG_CONFIG_HOME", previousConfigHome);
    qputenv("XDG_DATA_HOME", previousDataHome);
}

QString WindowUnderTest::presetFolder() const
{
    return dataFolder.filePath(QStringLiteral("TavrinMC/presets"));
}

QString WindowUnderTest::configurationFile() const
{
    return configFolder.filePath(QStringLiteral("TavrinMC/tmc.cfg"));
}

void WindowUnderTest::storeConfiguration(const Configuration &configuration)
{
    QDir(configFolder.path()).mkpath(QStringLiteral("TavrinMC"));
    QFile file(configurationFile());
    // A failed check returns from this method alone; startWith would still go on to start.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(encodeConfiguration(configuration));
}

void WindowUnderTest::storeSavedList(const QList<SavedRow> &rows)
{
    // The window holds the first slot; the second one's list is of an instance gone.
    QCOMPARE(writeSavedQueue(stateFolder.filePath(QStringLiteral("TavrinMC/instance-2.json")), savedQueueText(rows)),
             QString());
}

void WindowUnderTest::start()
{
    QVERIFY(dialog->OnInitDialog());
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
}

void WindowUnderTest::startWith(const Configuration &configuration)
{
    storeConfiguration(configuration);
    start();
}

QStringList WindowUnderTest::shownRows() const
{
    const QAbstractItemModel &model = *dialog->listControl().model();
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        // The texts come from the model and not from the painted view, so rows scrolled out of
        // sight are included.
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.index(row, column).data().toString();
        rows << cells.join(u'|');
    }
    return rows;
}

void WindowUnderTest::click(int id)
{
    QTest::mouseClick(control<QPushButton>(id), Qt::LeftButton);
}

void pickEntry(QComboBox *box, int position)
{
    QVERIFY(box->isEnabled());
    box->showPopup();
    QAbstractItemView *list = box->view();
    QVERIFY(list->isVisible());
    // This only moves the highlight. It is the Return key below that makes the drop-down take the
    // entry and close its list, as it does for a user.
    list->setCurrentIndex(box->model()->index(position, box->modelColumn()));
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(!list->isVisible());
}

void eraseTyping(QComboBox *box)
{
    // The drop-down must be editable, as it has no line edit otherwise.
    QTest::keyClick(box->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
    QCOMPARE(box->currentText(), QString());
}

QStringList entriesOf(const QComboBox *box)
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

QStringList WindowUnderTest::pickFromRowMenu(int row, const QString &entry)
{
    QStringList shown;
    // Set up before the click, because the menu has to be answered while the click is being
    // handled: the lambda fills the local list by reference.
    whenShown<QMenu>(&QApplication::activePopupWidget, [&shown, entry](QMenu &menu) {
        QAction *picked = nullptr;
        for (QAction *action : menu.actions()) {
            shown << shownEnabled(action->text(), action->isEnabled());
            // The entry is compared without brackets. A missing or disabled one leaves picked
            // null, and the menu is then just closed.
            if (action->text() == entry && action->isEnabled())
                picked = action;
        }
        // Closed before the entry is triggered, so that a dialog the entry opens does not come up
        // while the menu still holds the input.
        menu.close();
        if (picked != nullptr)
            picked->trigger();
    });
    ListControl &view = list();
    // The rectangle is in viewport coordinates, which is why the click goes to the viewport and
    // not to the view itself.
    const QRect cell = view.visualRect(view.model()->index(row, 1));
    QTest::mouseClick(view.viewport(), Qt::RightButton, Qt::NoModifier, cell.center());
    return shown;
}

void WindowUnderTest::clickRow(int row, Qt::KeyboardModifiers modifiers)
{
    ListControl &view = list();
    const QRect cell = view.visualRect(view.model()->index(row, 1));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, cell.center());
}

QStringList WindowUnderTest::buttonStates(std::initializer_list<int> ids) const
{
    QStringList states;
    for (int id : ids) {
        const QPushButton *button = control<QPushButton>(id);
        states << shownEnabled(button->text(), button->isEnabled());
    }
    return states;
}

bool isEntryOffered(const QComboBox *box, int position)
{
    // Entries are hidden as rows of the list view, so they still count in the drop-down's own
    // positions.
    const auto *view = qobject_cast<const QListView *>(box->view());
    return !view->isRowHidden(position);
}

QStringList offeredEntries(const QComboBox *box)
{
    QStringList entries;
    // Places in the result can differ from positions in the drop-down: with entry 1 of three
    // hidden, the second text returned belongs to position 2, and that is the number pickEntry
    // needs.
    for (int i = 0; i < box->count(); ++i) {
        if (isEntryOffered(box, i))
            entries << box->itemText(i);
    }
    return entries;
}
