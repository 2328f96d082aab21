/*
 * Drives the folder chooser by its inner widgets, alone, through QtDesktop and at last from the
 * main window's Browse button. The tests check which folder it opens in, what it offers and gives
 * back, and what it leaves in the profile store. That store is what they share, so it is removed
 * before each test and folders remembered by one are unknown to the next. Modal dialogs block
 * their caller, so the user's part is registered before the call that opens the dialog.
 */
#include "TestSupport.h"
#include "WindowUnderTest.h"

#include "app/ControlIds.h"
#include "platform/ProfileStore.h"
#include "ui/QtDesktop.h"
#include "ui/FolderChooser.h"
#include "settings/FolderHistory.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>


// The folder chooser as the user meets it: real Qt dialogs over real folders, with the
// profile store in a temporary configuration folder.

namespace {

// Found by the object name it has in Qt's own file dialog. A native dialog has no such child and
// this would give null, so the chooser has to run with DontUseNativeDialog.
QLineEdit *nameBox(const FolderChooser &chooser)
{
    return chooser.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}

// Asks the button box for its standard Open button, so the text on the button does not matter.
QPushButton *chooseButton(const FolderChooser &chooser)
{
    return chooser.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Open);
}

// The folders that the folder list above the files offers under "Recent Places", from the
// top.
QStringList recentPlaces(const FolderChooser &chooser)
{
    // Qt's dialog fills this list when the popup opens, so it is shown before the rows are read.
    auto *places = chooser.findChild<QComboBox *>(QStringLiteral("lookInCombo"));
    places->showPopup();
    QStringList folders;
    bool recent = false;
    for (int row = 0; row < places->count(); ++row) {
        // The flag is tested before it is set, so the heading itself is left out: the rows
        // "Computer", "Recent Places", "a", "b" give "a" and "b".
        if (recent)
            folders << places->itemText(row);
        recent = recent || places->itemText(row) == QStringLiteral("Recent Places");
    }
    places->hidePopup();
    return folders;
}

// What the user does: writes the folder's name and presses the accept button once it
// can be pressed.
void choose(FolderChooser &chooser, const QString &name)
{
    // The dialog enables the button in answer to the text, possibly a moment later, and a click on
    // a disabled button would do nothing.
    nameBox(chooser)->setText(name);
    QTRY_VERIFY(chooseButton(chooser)->isEnabled());
    QTest::mouseClick(chooseButton(chooser), Qt::LeftButton);
}

} // namespace

// Three temporary folders keep apart the profile store, Qt's own settings and the folders to
// choose from. "gone" and "never made" must stay uncreated among the last.
class FolderChooserTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_qtConfig;
    QTemporaryDir m_folders;
    // Held for the life of the test object. It is declared after the folders and so destroyed
    // before them, while the path it was given still exists.
    std::unique_ptr<EnvironmentOverride> m_configHome;

    // An empty name stays empty, meaning no folder, instead of becoming a path inside m_folders.
    QString folder(const QString &name) const { return name.isEmpty() ? QString() : m_folders.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        QVERIFY(m_qtConfig.isValid());
        QVERIFY(m_folders.isValid());
        // Has to come before the profile store is first opened, or its path would lead into the
        // user's own configuration.
        m_configHome = std::make_unique<EnvironmentOverride>("XDG_CONFIG_HOME", m_config.path());
        // Qt's file dialog keeps its own state too; it stays out of the user's files.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_qtConfig.path());
        // Qt keeps one path for each format, so redirecting the native one leaves the INI one
        // where it was.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_qtConfig.path());
        // The odd name has a quote, a dollar sign, blanks and backticks, which must come through
        // the chooser and the store unchanged.
        for (const char *name : {"out", "earlier", "older", "it's $HOME `odd`", "brief"})
            QVERIFY(QDir(m_folders.path()).mkdir(name));
    }

    // Runs before each test and each row of its data. One test removes "brief", so it is made
    // again here; mkpath also succeeds when the folder is there, where mkdir would fail.
    void init()
    {
        QFile::remove(profileStorePath());
        QVERIFY(QDir(m_folders.path()).mkpath("brief"));
    }

    void desktopRunsTheChooserModally_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("opensIn");
        QTest::addColumn<QString>("accepted"); // empty: cancelled
        QTest::addColumn<QStringList>("history");

        QTest::newRow("no output folder: the home folder, cancelled")
            << "" << QDir::homePath() << "" << QStringList {folder("earlier"), folder("older")};
        QTest::newRow("the output folder has gone: the home folder")
            << folder("gone") << QDir::homePath() << folder("out")
            << QStringList {folder("out"), folder("earlier"), folder("older")};
        QTest::newRow("in the output folder, accepted")
            << folder("out") << folder("out") << folder("out")
            << QStringList {folder("out"), folder("earlier"), folder("older")};
        QTest::newRow("another folder accepted")
            << folder("out") << folder("out") << folder("it's $HOME `odd`")
            << QStringList {folder("it's $HOME `odd`"), folder("earlier"), folder("older")};
        // A folder accepted again moves to the front and is not listed twice. "out", where the
        // chooser merely opened, is not remembered.
        QTest::newRow("one remembered accepted again")
            << folder("out") << folder("out") << folder("older") << QStringList {folder("older"), folder("earlier")};
        QTest::newRow("cancelled in the output folder")
            << folder("out") << folder("out") << "" << QStringList {folder("earlier"), folder("older")};
    }

    void desktopRunsTheChooserModally()
    {
        QFETCH(QString, initial);
        QFETCH(QString, opensIn);
        QFETCH(QString, accepted);
        QFETCH(QStringList, history);

        // Remembered from oldest to newest. "gone" does not exist, so of earlier, gone and older
        // the first and the last are offered.
        rememberFolder(*openProfileStore(), folder("older"));
        rememberFolder(*openProfileStore(), folder("gone"));
        rememberFolder(*openProfileStore(), folder("earlier"));

        QWidget owner;
        owner.show();
        QString title;
        QString directory;
        QStringList offered;
        bool directoriesOnly = false;
        const QWidget *parent = nullptr;
        // Runs while chooseFolder blocks below, and has to close the chooser for that call to
        // return. It notes what it sees in locals that are compared afterwards, since a failed
        // QCOMPARE in here would leave just the lambda.
        whenModalOpens<FolderChooser>([&](FolderChooser &chooser) {
            title = chooser.windowTitle();
            directory = chooser.directory().absolutePath();
            offered = recentPlaces(chooser);
            parent = chooser.parentWidget();
            directoriesOnly = chooser.fileMode() == QFileDialog::Directory
                && chooser.testOption(QFileDialog::ShowDirsOnly) && chooser.testOption(QFileDialog::DontUseNativeDialog);
            if (accepted.isEmpty())
                QTest::keyClick(nameBox(chooser), Qt::Key_Escape);
            else
                choose(chooser, accepted);
        });
        QtDesktop desktop;
        const QString answer = desktop.chooseFolder(&owner, initial);

        QCOMPARE(title, QString("Select Folder"));
        QCOMPARE(directory, opensIn);
        QCOMPARE(parent, &owner);
        QVERIFY(directoriesOnly);
        // Offered: the remembered folders that still exist, newest first.
        QCOMPARE(offered, QStringList({folder("earlier"), folder("older")}));
        QCOMPARE(answer, accepted);
        QCOMPARE(rememberedFolders(*openProfileStore()), history);
    }

    // The folder exists while its name is typed, so the button becomes enabled, and is removed
    // before the click. The chooser has to look again on accepting: it emits one refusal, stays
    // open, and neither returns nor remembers the folder.
    void refusesAFolderThatHasGone()
    {
        FolderChooser chooser(folder("out"));
        QSignalSpy refused(&chooser, &FolderChooser::refused);
        chooser.open();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        nameBox(chooser)->setText(folder("brief"));
        QTRY_VERIFY(chooseButton(chooser)->isEnabled());
        QVERIFY(QDir(m_folders.path()).rmdir("brief"));

        QTest::mouseClick(chooseButton(chooser), Qt::LeftButton);

        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.first().first().toString(), "The folder '" + folder("brief") + "' isn't accessible.");
        QVERIFY(chooser.isVisible());
        QCOMPARE(chooser.result(), int(QDialog::Rejected));
        QCOMPARE(chooser.chosenFolder(), QString());
        QCOMPARE(rememberedFolders(*openProfileStore()), QStringList());
    }

    // Through the desktop, a refusal is a warning over the chooser, which stays open.
    void theDesktopShowsARefusalAsAWarning()
    {
        QWidget owner;
        owner.show();
        QString warning;
        bool stayedOpen = false;
        whenModalOpens<FolderChooser>([&](FolderChooser &chooser) {
            // The warning blocks inside accept() below, so its answer is queued first and runs in
            // the warning's own event loop. By then the message box, not the chooser, is the
            // active modal widget.
            QTimer::singleShot(0, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box)
                    return;
                warning = box->windowTitle() + ": " + box->text();
                box->accept();
            });
            nameBox(chooser)->setText(folder("never made"));
            // Called directly, so the button need not be enabled for a name without a folder. It
            // returns once the warning is closed, and then the chooser must still be visible.
            chooser.accept();
            stayedOpen = chooser.isVisible();
        });
        QtDesktop desktop;
        QCOMPARE(desktop.chooseFolder(&owner, folder("out")), QString());
        QCOMPARE(warning, "Select Folder: The folder '" + folder("never made") + "' isn't accessible.");
        QVERIFY(stayedOpen);
    }

    void keepsItsViewMode_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("viewMode");

        QTest::newRow("list") << "listModeButton" << int(QFileDialog::List);
        QTest::newRow("detail") << "detailModeButton" << int(QFileDialog::Detail);
    }

    void keepsItsViewMode()
    {
        QFETCH(QString, button);
        QFETCH(int, viewMode);

        {
            // The inner block destroys this chooser before the next one is made, so the mode can
            // pass between them through the store alone. It is cancelled, which must not lose the
            // mode.
            FolderChooser chooser(folder("out"));
            chooser.open();
            QVERIFY(QTest::qWaitForWindowExposed(&chooser));
            QTest::mouseClick(chooser.findChild<QToolButton *>(button), Qt::LeftButton);
            QCOMPARE(int(chooser.viewMode()), viewMode);
            chooser.reject();
        }
        QCOMPARE(QSettings(profileStorePath(), QSettings::IniFormat).value("XFolderDialog/ViewMode").toInt(), viewMode);
        // Qt's own memory of the view mode must not be what brings it back.
        QSettings(QSettings::UserScope, "QtProject").remove("FileDialog");

        // The mode is read without opening the dialog, so the constructor has to restore it.
        FolderChooser next(folder("out"));
        QCOMPARE(int(next.viewMode()), viewMode);
    }

    void browseSetsTheOutputFolder_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("answer");

        QTest::newRow("first choice") << "" << folder("out");
        QTest::newRow("another folder") << folder("out") << folder("earlier");
        QTest::newRow("cancelled: the folder stays") << folder("out") << "";
        QTest::newRow("cancelled without one") << "" << "";
    }

    void browseSetsTheOutputFolder()
    {
        QFETCH(QString, stored);
        QFETCH(QString, answer);

        WindowUnderTest w;
        Configuration earlier;
        earlier.outputFolder = stored;
        // Stored before the window starts, so that it starts with this folder already set.
        w.storeConfiguration(earlier);
        w.start();
        w.desktop.folderToChoose = answer;

        w.click(ControlId::browseButton);

        // The stored folder is handed on as the place to open in; without one the entry ends after
        // "choose folder ".
        QCOMPARE(w.desktop.calls, QStringList {"choose folder " + stored});
        // Cancelling the chooser keeps the folder chosen before.
        const QString kept = answer.isEmpty() ? stored : answer;
        QCOMPARE(w.configuration().outputFolder, kept);
        QCOMPARE(w.control<QLineEdit>(ControlId::outputFolderBox)->text(), kept);

        // Without a folder a run cannot start.
        w.desktop.calls.clear();
        // The message is expected exactly when no folder is kept, as in "cancelled without one".
        // With a folder the run may do anything but ask for it.
        w.click(ControlId::conversionButton);
        const QStringList asked {"message Tavrin Media Converter: Please, select the path for saving!"};
        QCOMPARE(w.desktop.calls == asked, kept.isEmpty());
    }
};

// QTEST_MAIN creates the application object that the dialogs need before the tests run.
QTEST_MAIN(FolderChooserTest)
#include "tst_folder_chooser.moc"
