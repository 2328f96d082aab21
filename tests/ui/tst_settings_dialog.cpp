/*
 * Drives the Settings dialog with synthetic keys and clicks, then compares what its controls show
 * with the window's configuration, the list of desktop calls and the bytes of the configuration
 * file. The table-driven test and the repeated-opening test go through the main window's settings
 * button: they register a callback first, and the click then opens the dialog that the callback
 * answers. The layout test and the real-tool test build the dialog themselves and call
 * OnInitDialog before showing it. The real-tool test also replaces the recording desktop with a
 * QtDesktop and judges the result by folder snapshots.
 */
#include "TestSupport.h"
#include "WindowUnderTest.h"

#include "app/ControlIds.h"
#include "ui/QtDesktop.h"
#include "ui/CSettings.h"
#include "settings/ConfigurationFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// The Settings dialog over a real main window: what it shows, what "Apply" changes at
// once, and the integration tool it runs where the context-menu choice changes.

namespace {


// The four values the dialog shows and changes.
struct FourSettings
{
    // A number and not a bool, because stored values other than 0 and 1 are tested too: only 1
    // shows as a ticked box.
    qint32 alwaysOnTop;
    qint32 noExitPage;
    // Unlike the two flags above, a value such as 2 survives "Apply" here, even when its box was
    // toggled.
    qint32 contextMenuDisabled;
    qint32 processLimit;
    // QCOMPARE needs this operator; being defaulted, it takes in a newly added field by itself.
    friend bool operator==(const FourSettings &, const FourSettings &) = default;
};

// QCOMPARE finds this overload through the argument's namespace and prints its text when two
// values differ. The caller frees the result with delete[], so it must come from QTest::toString
// and not be a literal.
char *toString(const FourSettings &s)
{
    return QTest::toString(QStringLiteral("on top %1, no exit page %2, menu disabled %3, limit %4")
                               .arg(s.alwaysOnTop)
                               .arg(s.noExitPage)
                               .arg(s.contextMenuDisabled)
                               .arg(s.processLimit));
}

// The braces fill the struct in declaration order. All four fields have the same type, so a
// swapped pair would still compile.
FourSettings fourOf(const Configuration &c)
{
    return {c.alwaysOnTop, c.noExitPage, c.contextMenuDisabled, c.processLimit};
}

// Fields outside the four keep the defaults of Configuration. The same result is stored before a
// run and encoded after it as the expected file content.
Configuration withFour(const FourSettings &s)
{
    Configuration c;
    c.alwaysOnTop = s.alwaysOnTop;
    c.noExitPage = s.noExitPage;
    c.contextMenuDisabled = s.contextMenuDisabled;
    c.processLimit = s.processLimit;
    return c;
}

// %1 takes the folder and %2 the mode. Both are passed to a single arg() call, so a percent sign
// in the folder's path is not taken for a place marker.
const QString toolCommand = QStringLiteral("run %1/tavrinmc-menuext %2");

// The helpers use the returned pointer without a check, so the id must belong to a control of the
// requested type.
template <typename Control>
Control *in(const CSettings &settings, int id)
{
    return findControl<Control>(settings, id);
}

// What the user does: ticks or clears a box with the space bar.
void toggle(CSettings &settings, int box)
{
    QTest::keyClick(in<QCheckBox>(settings, box), Qt::Key_Space);
}

// Erases the limit box with the keyboard, then types the text key by key.
void typeLimit(CSettings &settings, const QString &text)
{
    QLineEdit *box = in<QLineEdit>(settings, CSettings::limitBox);
    // Selecting everything first makes the outcome independent of the old text and of the cursor
    // position.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    // Each key passes the box's own input check, so refused characters simply do not appear:
    // "6589" leaves "6".
    QTest::keyClicks(box, text);
}

void apply(CSettings &settings)
{
    QTest::mouseClick(in<QPushButton>(settings, CSettings::applyButton), Qt::LeftButton);
}

} // namespace

// Lets FourSettings travel through QVariant as a column of the data table. The macro specializes a
// Qt template, so it has to stand outside the unnamed namespace and after the complete struct.
Q_DECLARE_METATYPE(FourSettings)

class SettingsDialogTest : public QObject
{
    Q_OBJECT

    const QString programFolder = QCoreApplication::applicationDirPath();

private slots:
    // Shows the dialog without a modal loop, so the test keeps control and can inspect geometry
    // and focus directly.
    void isLaidOutAsItsTemplate()
    {
        WindowUnderTest w;
        w.start();
        Configuration configuration = w.configuration();
        CSettings settings(w.window(), configuration, [](bool) {}, w.desktop);
        QVERIFY(settings.OnInitDialog());
        settings.show();
        // Style, layout and focus are only settled once the window is on screen, so the checks
        // wait for that.
        QVERIFY(QTest::qWaitForWindowExposed(&settings));

        QCOMPARE(settings.windowTitle(), QString("Settings"));
        QCOMPARE(settings.parentWidget(), &w.window());
        // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
        QCOMPARE(settings.minimumSize(), settings.maximumSize());
        QVERIFY(!settings.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!settings.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QCOMPARE(in<QPushButton>(settings, CSettings::applyButton)->text(), QString("Apply"));
        QVERIFY(in<QPushButton>(settings, CSettings::applyButton)->isDefault());
        QCOMPARE(in<QPushButton>(settings, CSettings::cancelButton)->text(), QString("Cancel"));
        QCOMPARE(in<QCheckBox>(settings, CSettings::alwaysOnTopBox)->text(), QString("Always stay on top of all windows"));
        QCOMPARE(in<QCheckBox>(settings, CSettings::noExitPageBox)->text(),
                 QString("Do not open tavrin web page after exit"));
        QCOMPARE(in<QCheckBox>(settings, CSettings::contextMenuBox)->text(), QString("Disable context menu"));
        const QList<QLabel *> labels = settings.findChildren<QLabel *>();
        // A mismatch leaves the test here, so first() below is not called on an empty list.
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first()->text(), QString("Number of simultaneous conversion processes:"));
        // The label ends before the box it names, and nothing lies outside the dialog.
        QVERIFY(labels.first()->geometry().right() < in<QLineEdit>(settings, CSettings::limitBox)->x());
        // Only direct children count, because geometry() is relative to the parent; a nested
        // widget's rectangle could not be compared with the dialog's rect().
        for (const QWidget *control : settings.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(settings.rect().contains(control->geometry()), qPrintable(control->objectName()));
        for (const QCheckBox *box : settings.findChildren<QCheckBox *>()) {
            // The width the text needs without being cut off. With an indicator of 16 pixels, a
            // spacing of 6 and a text of 200, the box must be at least 222 wide.
            const int needed = box->style()->pixelMetric(QStyle::PM_IndicatorWidth)
                + box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing)
                + box->fontMetrics().horizontalAdvance(box->text());
            QVERIFY2(needed <= box->width(), qPrintable(box->text()));
        }

        QApplication::setActiveWindow(&settings);
        // Activation arrives through the event loop, hence the retry. The loop below also relies
        // on it, since it uses focusWidget() without a null check.
        QTRY_COMPARE(QApplication::focusWidget(), in<QWidget>(settings, CSettings::applyButton));
        QStringList visited;
        // Each key goes to whichever widget has the focus at that moment, so the names recorded
        // follow the real Tab order.
        for (int step = 0; step < 6; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, QStringList({"2", "1034", "1016", "1035", "1036", "1"}));
    }

    // Qt Test runs this first and then calls the test once per row. Values must be streamed in the
    // order of the columns, and each QFETCH must repeat a column's name and type.
    void appliesOrKeepsTheFourSettings_data()
    {
        QTest::addColumn<FourSettings>("before");
        QTest::addColumn<QList<bool>>("shownBoxes");
        QTest::addColumn<QString>("shownLimit");
        QTest::addColumn<QList<int>>("toggled");
        QTest::addColumn<QString>("typed"); // null: the limit box is left alone
        QTest::addColumn<QString>("boxShows");
        QTest::addColumn<QString>("finish");
        QTest::addColumn<FourSettings>("after");
        QTest::addColumn<QString>("toolMode"); // empty: no tool runs

        const FourSettings usual {1, 0, 0, 5};
        const QList<bool> usualBoxes {true, false, false};
        const QList<int> allBoxes {CSettings::alwaysOnTopBox, CSettings::noExitPageBox, CSettings::contextMenuBox};
        // Default constructed and therefore null. The test asks isNull(), not isEmpty(), so a row
        // can also erase the box and type nothing.
        const QString untouched;

        QTest::newRow("Apply unchanged runs nothing")
            << usual << usualBoxes << "5" << QList<int>() << untouched << "5" << "Apply" << usual << "";
        QTest::newRow("other values shown and kept")
            << FourSettings {0, 1, 1, 12} << QList<bool> {false, true, true} << "12" << QList<int>() << untouched
            << "12" << "Apply" << FourSettings {0, 1, 1, 12} << "";
        // "Apply" writes the first two flags from their unticked boxes, so 2 and -1 become 0,
        // while the third keeps its 2 and no tool runs.
        QTest::newRow("only exactly 1 ticks a box")
            << FourSettings {2, -1, 2, 3} << QList<bool> {false, false, false} << "3" << QList<int>() << untouched
            << "3" << "Apply" << FourSettings {0, 0, 2, 3} << "";
        // Nobody types here: -3 already reads 1 when the dialog opens, and "Apply" puts that 1
        // into the configuration.
        QTest::newRow("a stored limit out of range shows as loaded")
            << FourSettings {1, 0, 0, -3} << usualBoxes << "1" << QList<int>() << untouched << "1" << "Apply"
            << FourSettings {1, 0, 0, 1} << "";
        // All three boxes are toggled and a new limit typed, so any edit that slipped through
        // would show in the last comparison.
        QTest::newRow("Cancel changes nothing")
            << usual << usualBoxes << "5" << allBoxes << "9" << "9" << "Cancel" << usual << "";
        QTest::newRow("Escape changes nothing")
            << usual << usualBoxes << "5" << allBoxes << "9" << "9" << "Escape" << usual << "";
        QTest::newRow("the close box changes nothing")
            << usual << usualBoxes << "5" << allBoxes << "9" << "9" << "close" << usual << "";
        // The box says "disable", so ticking it (0 to 1) takes the entries out and clearing it (1
        // to 0) puts them in.
        QTest::newRow("ticking Disable unregisters")
            << usual << usualBoxes << "5" << QList<int> {CSettings::contextMenuBox} << untouched << "5" << "Apply"
            << FourSettings {1, 0, 1, 5} << "--unregister";
        QTest::newRow("clearing Disable registers")
            << FourSettings {1, 0, 1, 5} << QList<bool> {true, false, true} << "5"
            << QList<int> {CSettings::contextMenuBox} << untouched << "5" << "Apply" << usual << "--register";
        // What counts is the state at "Apply" against the stored one, not the number of clicks in
        // between.
        QTest::newRow("Disable ticked and cleared again runs nothing")
            << usual << usualBoxes << "5" << QList<int> {CSettings::contextMenuBox, CSettings::contextMenuBox}
            << untouched << "5" << "Apply" << usual << "";
        // The 2 shows as an unticked box. Ticking it neither stores 1 nor runs the tool.
        QTest::newRow("a flag neither 0 nor 1 is left as it is")
            << FourSettings {1, 0, 2, 5} << usualBoxes << "5" << QList<int> {CSettings::contextMenuBox} << untouched
            << "5" << "Apply" << FourSettings {1, 0, 2, 5} << "";
        QTest::newRow("on top cleared") << usual << usualBoxes << "5" << QList<int> {CSettings::alwaysOnTopBox}
                                        << untouched << "5" << "Apply" << FourSettings {0, 0, 0, 5} << "";
        QTest::newRow("on top ticked") << FourSettings {0, 0, 0, 5} << QList<bool> {false, false, false} << "5"
                                       << QList<int> {CSettings::alwaysOnTopBox} << untouched << "5" << "Apply"
                                       << usual << "";
        QTest::newRow("no exit page ticked") << usual << usualBoxes << "5" << QList<int> {CSettings::noExitPageBox}
                                             << untouched << "5" << "Apply" << FourSettings {1, 1, 0, 5} << "";
        QTest::newRow("only digits can be typed") << usual << usualBoxes << "5" << QList<int>() << "1a2 -.x"
                                                  << "12" << "Apply" << FourSettings {1, 0, 0, 12} << "";
        // After "6", each of 5, 8 and 9 would make a number above 64 (65, 68, 69), so all three
        // are refused.
        QTest::newRow("no more than 64 can be typed")
            << usual << usualBoxes << "5" << QList<int>() << "6589" << "6" << "Apply" << FourSettings {1, 0, 0, 6} << "";
        QTest::newRow("the most") << usual << usualBoxes << "5" << QList<int>() << "64" << "64" << "Apply"
                                  << FourSettings {1, 0, 0, 64} << "";
        QTest::newRow("an empty box keeps the limit")
            << usual << usualBoxes << "5" << QList<int>() << "" << "" << "Apply" << FourSettings {1, 0, 0, 5} << "";
        // The box accepts 0, but the configuration receives 1.
        QTest::newRow("0 runs one at a time")
            << usual << usualBoxes << "5" << QList<int>() << "0" << "0" << "Apply" << FourSettings {1, 0, 0, 1} << "";
        // Return is pressed in the limit box and still reaches the default button, so both the
        // toggled box and the typed 3 take effect.
        QTest::newRow("Enter applies") << usual << usualBoxes << "5" << QList<int> {CSettings::contextMenuBox}
                                       << "3" << "3" << "Enter" << FourSettings {1, 0, 1, 3} << "--unregister";
    }

    // Runs one row: stores the starting values, opens the dialog through the main window, edits
    // and closes it, then checks the configuration, the desktop calls, the window and the file.
    void appliesOrKeepsTheFourSettings()
    {
        QFETCH(FourSettings, before);
        QFETCH(QList<bool>, shownBoxes);
        QFETCH(QString, shownLimit);
        QFETCH(QList<int>, toggled);
        QFETCH(QString, typed);
        QFETCH(QString, boxShows);
        QFETCH(QString, finish);
        QFETCH(FourSettings, after);
        QFETCH(QString, toolMode);

        WindowUnderTest w;
        // Must come before start(), so that the window loads these values.
        w.storeConfiguration(withFour(before));
        w.start();
        CTavrinMCDlg &window = w.window();
        // Taken after loading, as the reference for the fields that the dialog must not touch.
        const Configuration untouchedFields = window.currentConfiguration();
        const QRect placeBefore = window.geometry();

        QList<bool> boxes;
        QString limit;
        QString shownAtTheEnd;
        // Starts as true, so the check below fails if the callback never ran.
        bool open = true;
        // Registered before the click, because the callback has to act while the dialog is open.
        // It only collects values; a failed QCOMPARE inside the lambda would leave the lambda and
        // not the test.
        whenModalOpens<CSettings>([&](CSettings &settings) {
            for (int box : {CSettings::alwaysOnTopBox, CSettings::noExitPageBox, CSettings::contextMenuBox})
                boxes << in<QCheckBox>(settings, box)->isChecked();
            limit = in<QLineEdit>(settings, CSettings::limitBox)->text();
            for (int box : toggled)
                toggle(settings, box);
            if (!typed.isNull())
                typeLimit(settings, typed);
            // Read before the dialog is finished, to catch what the box accepted and not what
            // "Apply" made of it.
            shownAtTheEnd = in<QLineEdit>(settings, CSettings::limitBox)->text();
            if (finish == "Apply")
                apply(settings);
            else if (finish == "Enter")
                QTest::keyClick(in<QLineEdit>(settings, CSettings::limitBox), Qt::Key_Return);
            else if (finish == "Cancel")
                QTest::mouseClick(in<QPushButton>(settings, CSettings::cancelButton), Qt::LeftButton);
            else if (finish == "Escape")
                QTest::keyClick(in<QLineEdit>(settings, CSettings::limitBox), Qt::Key_Escape);
            else
                settings.close();
            open = settings.isVisible();
        });
        w.click(ControlId::settingsButton);

        QCOMPARE(boxes, shownBoxes);
        QCOMPARE(limit, shownLimit);
        QCOMPARE(shownAtTheEnd, boxShows);
        QVERIFY(!open);
        QCOMPARE(fourOf(window.currentConfiguration()), after);
        // The whole list is compared, so an extra or repeated call fails the row as well.
        QCOMPARE(w.desktop.calls,
                 toolMode.isEmpty() ? QStringList() : QStringList {toolCommand.arg(programFolder, toolMode)});
        // The window order follows at once; the window stays shown, in its place, at its size.
        QCOMPARE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint), after.alwaysOnTop == 1);
        QVERIFY(window.isVisible());
        QCOMPARE(window.geometry(), placeBefore);
        // Nothing else changes, and nothing is written before the window closes.
        Configuration others = window.currentConfiguration();
        // Setting the four fields back lets one comparison cover all the others, including fields
        // added to Configuration later.
        others.alwaysOnTop = untouchedFields.alwaysOnTop;
        others.noExitPage = untouchedFields.noExitPage;
        others.contextMenuDisabled = untouchedFields.contextMenuDisabled;
        others.processLimit = untouchedFields.processLimit;
        QVERIFY(others == untouchedFields);
        // The file must still encode the starting values, even where "Apply" changed the ones in
        // memory.
        QCOMPARE(fileBytes(w.configurationFile()), encodeConfiguration(withFour(before)));
    }

    // Each opening shows what the last "Apply" left; the tool runs once per real change.
    void aChangeRunsTheToolOnceAndTheNextOpeningShowsIt()
    {
        WindowUnderTest w;
        w.start();
        QStringList shown;
        // Opens the dialog once, notes the menu box and the limit, and then hands over to the
        // answer. Each note therefore shows what the previous opening left.
        const auto open = [&](std::function<void(CSettings &)> answer) {
            whenModalOpens<CSettings>([&](CSettings &settings) {
                shown << QStringLiteral("%1 %2").arg(int(in<QCheckBox>(settings, CSettings::contextMenuBox)->isChecked()))
                                                 .arg(in<QLineEdit>(settings, CSettings::limitBox)->text());
                answer(settings);
            });
            w.click(ControlId::settingsButton);
        };

        open([](CSettings &settings) {
            toggle(settings, CSettings::contextMenuBox);
            // Leading zeros are accepted and dropped: the next opening shows 12.
            typeLimit(settings, "0012");
            apply(settings);
        });
        open([](CSettings &settings) { apply(settings); });
        open([](CSettings &settings) {
            toggle(settings, CSettings::contextMenuBox);
            apply(settings);
        });
        open([](CSettings &settings) { apply(settings); });

        // The start is 0 and 5; the first answer leaves 1 and 12, the second changes nothing, the
        // third clears the box, and the fourth opening shows 0 and 12. Four openings thus make
        // only two tool calls.
        QCOMPARE(shown, QStringList({"0 5", "1 12", "1 12", "0 12"}));
        QCOMPARE(w.desktop.calls, QStringList({toolCommand.arg(programFolder, "--unregister"),
                                               toolCommand.arg(programFolder, "--register")}));
        QCOMPARE(w.configuration().contextMenuDisabled, 0);
        QCOMPARE(w.configuration().processLimit, 12);
    }

    // The whole road with the real tool: "Apply" runs it hidden from the program's folder,
    // and it puts the entries into the user's data folder and takes them out again. Both
    // folders have names that a shell would misread.
    void applyRunsTheRealIntegrationTool()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // The trailing slash is needed, because the tool's name is appended directly.
        const QString programFolder = root.filePath("program \"dq\" 'sq' $HOME `bt`\nnl") + u'/';
        const QString tool = programFolder + "tavrinmc-menuext";
        QVERIFY(QDir().mkpath(programFolder));
        // QFile::copy does not create folders, so mkpath has to run first. It copies the
        // permissions too, which keeps the tool executable.
        QVERIFY(QFile::copy(QStringLiteral(MENUEXT_TOOL), tool));
        const QString dataFolder = root.filePath("data; 'home' $(false) `x`");
        const QString referenceFolder = root.filePath("reference");

        // What the tool leaves when it runs to its end in the foreground.
        const auto runInForeground = [&](const QString &mode) {
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // Set only in the child's environment, so the reference run leaves this process and
            // the folder used later alone.
            environment.insert("XDG_DATA_HOME", referenceFolder);
            process.setProcessEnvironment(environment);
            process.start(tool, {mode});
            return process.waitForFinished(30000) && process.exitCode() == 0;
        };
        QVERIFY(runInForeground("--register"));
        const QMap<QString, QByteArray> registered = folderSnapshot(referenceFolder);
        // Without this, a tool that wrote nothing would give empty snapshots, and the comparisons
        // below would prove little.
        QVERIFY(registered.size() > 3);
        QVERIFY(runInForeground("--unregister"));
        // Taken from the folder that was registered before, so it includes whatever the tool
        // leaves behind. The dialog goes through the same two steps below.
        const QMap<QString, QByteArray> unregistered = folderSnapshot(referenceFolder);
        // If both states looked alike, the waits below could not tell whether the tool had run.
        QVERIFY(unregistered != registered);

        WindowUnderTest w;
        // After the window's own data folder, so that the tool registers into this one.
        const EnvironmentOverride userData("XDG_DATA_HOME", dataFolder);
        Configuration disabled;
        // Starts disabled, so that the first applyWithMenu(false) is a real change and runs the
        // tool.
        disabled.contextMenuDisabled = 1;
        w.storeConfiguration(disabled);
        w.start();
        QtDesktop desktop;
        Configuration configuration = w.configuration();
        // Brings the menu box to the wanted state and applies it. Both calls share one
        // configuration: the second sees an unticked box only because the first "Apply" left 0
        // there, and without that change it would run nothing.
        const auto applyWithMenu = [&](bool disable) {
            CSettings settings(w.window(), configuration, [](bool) {}, desktop);
            settings.OnInitDialog();
            // As if the program had been installed there.
            settings.programFolder = programFolder;
            settings.show();
            // Toggles only on a difference, since a blind key press would turn a box that is
            // already right into the wrong state.
            if (in<QCheckBox>(settings, CSettings::contextMenuBox)->isChecked() != disable)
                toggle(settings, CSettings::contextMenuBox);
            apply(settings);
        };

        applyWithMenu(false);
        // The files may appear only after "Apply" has returned, so the snapshot is polled for up
        // to 30 seconds. Waiting here also keeps the unregistering run from starting before the
        // registering one has done its work.
        QTRY_COMPARE_WITH_TIMEOUT(folderSnapshot(dataFolder), registered, 30000);
        applyWithMenu(true);
        QTRY_COMPARE_WITH_TIMEOUT(folderSnapshot(dataFolder), unregistered, 30000);
        // These dialogs were given the QtDesktop, so the window's own recorder must have stayed
        // empty.
        QVERIFY(w.desktop.calls.isEmpty());
    }
};

// Creates the QApplication that widgets need and runs the slots. The class with Q_OBJECT is
// defined in a source file, so its moc output has to be included after it.
QTEST_MAIN(SettingsDialogTest)
#include "tst_settings_dialog.moc"
