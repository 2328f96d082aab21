/*
 * Runs the main window inside the test process and checks its start, layout, Tab order, closing,
 * About box and output-name example. Each test builds its own WindowUnderTest, puts a stored
 * configuration in place before the window starts if it needs one, then acts by keys, clicks or
 * direct calls. It compares the controls, the configuration file and the texts recorded in
 * desktop.calls, such as "exit 0". A temporary folder and a one-second clip, made once before the
 * tests, are shared by the whole class. Tests that need a run in progress replace the converter
 * with a script that only sleeps.
 */
#include "TestSupport.h"
#include "WindowUnderTest.h"

#include "app/BuildSettings.h"
#include "app/CAboutDlg.h"
#include "app/ControlIds.h"
#include "engine/batch/JobScheduler.h"
#include "job/PanelJob.h"
#include "list/FileProbe.h"
#include "settings/ConfigurationFile.h"
#include "ui/ListControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using namespace ControlId;

// Kept as text because the desktop's calls are recorded as text: an expected entry is "open "
// followed by this.
const QString homePage = homePageUrl.toString();

// The id of the control that holds the widget, or 0.
int controlIdOf(const QWidget *widget)
{
    // Focus can sit on a widget inside a control, so the search climbs through the parents until
    // an object name reads as a number. An empty or non-numeric name leaves isId false and moves
    // on to the parent.
    for (; widget != nullptr; widget = widget->parentWidget()) {
        bool isId = false;
        const int id = widget->objectName().toInt(&isId);
        if (isId)
            return id;
    }
    // Also the answer for a null widget, for which the loop never runs.
    return 0;
}


// The controls the user can reach with the keyboard or the mouse.
QList<QWidget *> interactiveControls(const QWidget &window)
{
    // Only direct children count, so the inner parts of a combo box or a list are not taken for
    // controls of their own.
    QList<QWidget *> controls;
    for (QWidget *child : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->focusPolicy() != Qt::NoFocus)
            controls << child;
    }
    return controls;
}

// Answers the About box once it shows: hands it to `look` and closes it with its "OK"
// button.
void whenAboutBoxOpens(std::function<void(CAboutDlg &)> look)
{
    // Call this before the action that opens the box. The box shows after this function has
    // returned, so the lambda holds its own copy of look; whatever look refers to in the test must
    // still exist by then.
    whenShown<CAboutDlg>(&QApplication::activeModalWidget, [look](CAboutDlg &about) {
        look(about);
        QTest::mouseClick(findControl<QPushButton>(about, ok), Qt::LeftButton);
    });
}

} // namespace

// Qt Test runs every private slot as a test, so helpers such as startSilentRun stay outside that
// section. A slot with the suffix _data fills the table for the slot of the same name, which then
// runs once per row.
class MainWindowTest : public QObject
{
    Q_OBJECT

private:
    // Holds the clip and the sleeping script, and serves several tests as their output folder.
    QTemporaryDir media;
    QString clip;

    // A run whose converter prints nothing and never ends, while the test lasts.
    struct SilentRun
    {
        // Null when no run was asked for. Tests keep the returned object in a local variable, so
        // that the override stays in place until they end.
        std::unique_ptr<EnvironmentOverride> program;
    };

    // Lists the shared clip, points TAVRINMC_FFMPEG to the script and starts the conversion, in
    // that order: the override must be there before OnConversion, or the real converter would be
    // started. It returns once one child process is seen, so a test can close the window knowing
    // that there is something to stop.
    SilentRun startSilentRun(WindowUnderTest &w, bool running)
    {
        if (!running)
            return {};
        w.files().appendRow(probedRow("clip.avi", clip));
        // With exec the shell turns into sleep instead of starting it as a child. The run is then
        // a single process, and ending that process leaves no sleep behind.
        SilentRun run {std::make_unique<EnvironmentOverride>(
            "TAVRINMC_FFMPEG", writeStandIn(media.path(), "silent.sh", "exec sleep 600\n"))};
        w.window().OnConversion();
        // On failure QTRY_COMPARE executes a bare return, which a function returning a SilentRun
        // does not allow; the lambda gives it a void function to leave. A timeout therefore marks
        // the test as failed but still returns run to the caller.
        [&] { QTRY_COMPARE(childProcessIds().size(), 1); }();
        return run;
    }

private slots:
    // When a check in here fails, Qt Test runs none of the tests, so they can use the folder and
    // the clip without checking them again.
    void initTestCase()
    {
        QVERIFY(media.isValid());
        clip = makeTestClip(media.path(), "clip.avi", 1);
        QVERIFY(!clip.isEmpty());
    }

    void startsUp_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("outputFolder");
        QTest::addColumn<int>("alwaysOnTop");
        QTest::addColumn<bool>("staysOnTop");

        // Nothing is stored for this row; the empty folder and staying on top are what the window
        // must show by its defaults.
        QTest::newRow("first start") << false << "" << 1 << true;
        QTest::newRow("stored folder, on top") << true << "/home/zoë/Vidéos/converted/" << 1 << true;
        QTest::newRow("not on top") << true << "/srv/media" << 0 << false;
        QTest::newRow("on top only when exactly 1") << true << "" << 2 << false;
    }

    void startsUp()
    {
        QFETCH(bool, stored);
        QFETCH(QString, outputFolder);
        QFETCH(int, alwaysOnTop);
        QFETCH(bool, staysOnTop);

        WindowUnderTest w;
        if (stored) {
            Configuration configuration;
            configuration.outputFolder = outputFolder;
            configuration.alwaysOnTop = alwaysOnTop;
            w.storeConfiguration(configuration);
        }
        CTavrinMCDlg &window = w.window();
        w.start();

        QVERIFY(window.isVisible());
        QCOMPARE(window.windowTitle(), QString("Tavrin Media Converter v1.1"));
        // Waited for, unlike the checks around it, so the icon may arrive after start() has
        // returned.
        QTRY_VERIFY(!window.windowIcon().isNull());
        QCOMPARE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint), staysOnTop);
        QCOMPARE(w.control<QLineEdit>(outputFolderBox)->text(), outputFolder);
        QVERIFY(w.control<QLineEdit>(outputFolderBox)->isReadOnly());
        // Asks the window for its focus widget, not the application, so the check does not depend
        // on the window being the active one.
        QCOMPARE(window.focusWidget(), w.control<QWidget>(formatList));
        QVERIFY(!window.scheduler().isRunActive());
        // Loading creates the folder but writes nothing.
        QVERIFY(QFileInfo(QFileInfo(w.configurationFile()).path()).isDir());
        QCOMPARE(QFileInfo::exists(w.configurationFile()), stored);
        QVERIFY(w.desktop.calls.isEmpty());

        ListControl &list = window.listControl();
        QCOMPARE(list.model()->rowCount(), 0);
        QStringList headers;
        for (int column = 0; column < list.model()->columnCount(); ++column)
            headers << list.model()->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(headers, QStringList({"File Name", "Time", "Size", "New Size", "Status"}));
    }

    void showsEveryControlWhole()
    {
        WindowUnderTest w;
        w.start();
        const CTavrinMCDlg &window = w.window();
        const QList<QWidget *> controls = window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        // A control added to or taken from the layout changes this number. If it can take the
        // focus, the 28 further down and the list in tabsThroughTheControlsInOrder change with it.
        QCOMPARE(controls.size(), 53);
        for (const QWidget *control : controls)
            QVERIFY2(window.rect().contains(control->geometry()),
                     qPrintable(QStringLiteral("%1 %2 %3,%4 %5x%6").arg(control->metaObject()->className(), control->objectName()).arg(control->x()).arg(control->y()).arg(control->width()).arg(control->height())));

        // No text is cut off, whatever the font's proportions.
        for (const QLabel *label : window.findChildren<QLabel *>()) {
            if (!label->pixmap().isNull())
                continue;
            QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
        }
        for (const QPushButton *button : window.findChildren<QPushButton *>()) {
            // The margin is needed on both sides of the text: 60 pixels of text with a margin of 4
            // need a button at least 68 wide.
            const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin);
            const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
            QVERIFY2(textWidth + 2 * margin <= button->width(), qPrintable(button->text()));
        }
        const QCheckBox *showAll = w.control<QCheckBox>(showAllBox);
        const int checkBoxWidth = showAll->style()->pixelMetric(QStyle::PM_IndicatorWidth)
            + showAll->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing)
            + showAll->fontMetrics().horizontalAdvance(showAll->text());
        QVERIFY(checkBoxWidth <= showAll->width());

        // Each control can be reached at its centre: no group box or neighbour lies over it.
        const QList<QWidget *> interactive = interactiveControls(window);
        QCOMPARE(interactive.size(), 28);
        for (QWidget *control : interactive) {
            // childAt returns the innermost widget at the point, which for a compound control is
            // one of its parts; hence the ancestor test. If nothing is hit, hit is null and both
            // conditions are false.
            const QWidget *hit = window.childAt(control->geometry().center());
            QVERIFY2(hit == control || control->isAncestorOf(hit), qPrintable(control->objectName()));
        }
    }

    void showsTheTextsOfTheLayout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind");

        // The line breaks belong to the texts. "Bitrate (kbits/sec)" and "Bitrate\n(kbits/sec)"
        // are two different labels, and only an exact comparison finds each of them once.
        for (const char *label : {"Preset", "Media Format", "Audio Codec", "Video Codec", "Select the path for saving:",
                                  "Channels", "Sampling\nrate", "Frames/second", "Bitrate (kbits/sec)",
                                  "Width x Height", "Bitrate\n(kbits/sec)", "Copyright (C) 2026 Tavrin",
                                  "Name the outputs:", "Start", "End", "Crop", "Loudness", "Target size"})
            QTest::newRow(label) << label << "QLabel";
        for (const char *group : {"Video", "Conversion Options", "Audio", "File List"})
            QTest::newRow(group) << group << "QGroupBox";
        for (const char *button : {"Settings", "Browse...", "Conversion", "Add Files", "Remove", "Remove All",
                                   "Add Folder", "Up", "Down"})
            QTest::newRow(button) << button << "QPushButton";
        QTest::newRow("Show all") << "Show all" << "QCheckBox";
    }

    void showsTheTextsOfTheLayout()
    {
        QFETCH(QString, text);
        QFETCH(QString, kind);

        WindowUnderTest w;
        w.start();
        int found = 0;
        for (const QWidget *child : w.window().findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Reading the text as a property lets one loop serve labels, buttons, check boxes and
            // group boxes, the last of which keep theirs in "title". A child without the property
            // gives an empty string, which equals none of the texts in the table.
            const QVariant shown = child->property(kind == "QGroupBox" ? "title" : "text");
            if (child->inherits(kind.toLatin1()) && shown.toString() == text)
                ++found;
        }
        // Exactly one, so a text that appears twice fails as well as a missing one.
        QCOMPARE(found, 1);
    }

    void tabsThroughTheControlsInOrder()
    {
        WindowUnderTest w;
        w.start();
        // With a row in the middle selected, Remove, Up and Down can act and take their turns.
        for (const char *name : {"a.avi", "b.avi", "c.avi"})
            w.files().appendRow(probedRow(name, QStringLiteral("/nonexistent/") + name));
        w.list().setRowSelected(1, true);
        // The application has a focus widget only while one of its windows is active, and the loop
        // below sends its keys to that widget.
        QApplication::setActiveWindow(&w.window());
        QTRY_COMPARE(QApplication::focusWidget(), w.control<QWidget>(formatList));

        QList<int> visited;
        // One step for each control that can take the focus. The walk starts on formatList, so the
        // 28th Tab has to arrive there again, which shows that the order closes into a ring.
        for (int step = 0; step < 28; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << controlIdOf(QApplication::focusWidget());
        }
        QCOMPARE(visited, QList<int>({videoCodecList, audioCodecList, settingsButton, outputFolderBox,
                                      browseButton, namePatternBox, trimStartBox, trimEndBox, cropBox, loudnessList,
                                      targetSizeBox, conversionButton, ControlId::conversionList, addFilesButton,
                                      removeButton, removeAllButton, addFolderButton, upButton, downButton, channelsList,
                                      sampleRateBox, videoBitrateBox, frameRateBox, audioBitrateBox, showAllBox,
                                      frameSizeBox, presetList, formatList}));
    }

    void closingSavesThenOpensTheHomePage_data()
    {
        QTest::addColumn<int>("noExitPage");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QStringList>("calls");

        // Each row gives the complete list of calls in order. The connection is asked about only
        // when noExitPage is 0, so the rows with 1 and -3 contain no "online?" even though they
        // are online.
        const QString open = "open " + homePage;
        QTest::newRow("online") << 0 << true << false << QStringList({"online?", open, "exit 0"});
        QTest::newRow("offline") << 0 << false << false << QStringList({"online?", "exit 0"});
        QTest::newRow("no exit page") << 1 << true << false << QStringList({"exit 0"});
        QTest::newRow("any value but 0 skips the page") << -3 << true << false << QStringList({"exit 0"});
        QTest::newRow("during a run") << 0 << true << true << QStringList({"online?", open, "exit 0"});
        QTest::newRow("during a run, offline") << 0 << false << true << QStringList({"online?", "exit 0"});
    }

    void closingSavesThenOpensTheHomePage()
    {
        QFETCH(int, noExitPage);
        QFETCH(bool, online);
        QFETCH(bool, running);
        QFETCH(QStringList, calls);

        WindowUnderTest w;
        Configuration stored;
        stored.noExitPage = noExitPage;
        stored.outputFolder = media.path();
        w.startWith(stored);
        CTavrinMCDlg &window = w.window();
        // Picked after the stored configuration was loaded, so an 8 found in the file later can
        // only come from the save on closing.
        pickEntry(w.control<QComboBox>(formatList), 8);
        const SilentRun run = startSilentRun(w, running);
        w.desktop.online = online;
        QStringList savedWhen;
        // Notes the size of the configuration file at the moment of each call, as in "exit 0
        // [2324]". A file missing or cut short at that moment would show another number.
        w.desktop.observer = [&](const QString &call) {
            savedWhen << QStringLiteral("%1 [%2]").arg(call).arg(fileBytes(w.configurationFile()).size());
        };

        // The exit is only recorded here, so the test goes on and can still question the window
        // after closing it.
        window.close();

        QCOMPARE(w.desktop.calls, calls);
        // The file is written after a run has been stopped and before anything else.
        QStringList expectedWhen;
        for (const QString &call : calls)
            expectedWhen << QStringLiteral("%1 [%2]").arg(call).arg(2324);
        QCOMPARE(savedWhen, expectedWhen);
        const Configuration saved = decodeConfiguration(fileBytes(w.configurationFile()));
        QCOMPARE(saved.formatIndex, 8);
        QVERIFY(saved == window.currentConfiguration());
        QVERIFY(!window.scheduler().isRunActive());
        QCOMPARE(childProcessIds(), QStringList());
        QCOMPARE(w.control<QPushButton>(conversionButton)->text(), QString("Conversion"));
    }

    // A save that fails says so before the program ends; what was there stays.
    // The window comes up before ffmpeg has said what it can do. What needs the answer
    // waits for it: the lists settle, the hand-off selects its format, a run asked for
    // starts; handed-over files are listed at once.
    void whatNeedsTheConverterWaitsForItsAnswer()
    {
        // The arguments are those of a hand-off: a format, a folder ending in a slash, then file
        // names. With nullopt the window starts without the converter's answer, which the test
        // delivers itself further down.
        WindowUnderTest w({"3gp", media.path() + '/', "clip.avi"}, std::nullopt);
        Configuration stored;
        stored.formatIndex = 8;
        stored.outputFolder = media.path();
        w.startWith(stored);
        QVERIFY(w.window().isVisible());
        QCOMPARE(w.files().rows().count(), 1);
        // Still the stored format; the "3gp" handed over has to wait.
        QCOMPARE(w.configuration().formatIndex, 8);
        QTRY_COMPARE(w.files().rows().at(0).rowState, RowState::Ready);
        // Asked for too early: no run may start yet, but the request must be remembered, as
        // nothing asks again below.
        w.window().OnConversion();
        QVERIFY(!w.window().scheduler().isRunActive());

        // The format, the codec and the start of the run are checked right after this call without
        // waiting, so all three have to happen within it.
        w.window().takeConverterAnswer(installedCapabilities());

        // 3GP as handed over, with AAC where Debian's ffmpeg has no AMR-NB encoder.
        QCOMPARE(w.configuration().formatIndex, 1);
        QCOMPARE(w.control<QComboBox>(audioCodecList)->currentText(), QString("AAC"));
        QVERIFY(w.window().scheduler().isRunActive());
        QTRY_VERIFY_WITH_TIMEOUT(!w.window().scheduler().isRunActive(), 60000);
        QCOMPARE(w.files().rows().at(0).rowState, RowState::Completed);
    }

    void aFailedSaveIsReportedOnClose()
    {
        WindowUnderTest w;
        // Makes a folder where the file belongs. Writing a file of that name then fails whatever
        // rights the user has, which removing permissions would not ensure for root.
        QVERIFY(QDir().mkpath(w.configurationFile()));
        w.start();

        w.window().close();

        // The message comes first and does not stop the closing: the home page and the exit follow
        // as usual.
        QCOMPARE(w.desktop.calls, QStringList({"message Tavrin Media Converter: The settings could not be saved in \""
                                                   + w.configurationFile() + "\"; the ones saved before are kept.",
                                               "online?", "open " + homePage, "exit 0"}));
        QVERIFY(QFileInfo(w.configurationFile()).isDir());
    }

    void escapeEndsAtOnceAndWritesNothing_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("focus");
        QTest::addColumn<bool>("running");

        // The focus varies because a list, a typed box or a button sees the key before the window
        // does and could keep Escape for itself.
        QTest::newRow("first start, in the format list") << false << formatList << false;
        QTest::newRow("in a typed box") << true << frameRateBox << false;
        QTest::newRow("in the file list") << true << ControlId::conversionList << false;
        QTest::newRow("on a button, during a run") << true << browseButton << true;
    }

    // Escape saves and opens nothing; only the conversions are stopped, so that no
    // child outlives the program.
    void escapeEndsAtOnceAndWritesNothing()
    {
        QFETCH(bool, stored);
        QFETCH(int, focus);
        QFETCH(bool, running);

        WindowUnderTest w;
        Configuration earlier;
        earlier.outputFolder = media.path();
        if (stored)
            w.storeConfiguration(earlier);
        const QByteArray before = fileBytes(w.configurationFile());
        w.start();
        // Makes the window's choices differ from what is stored, so that an unwanted save would
        // show up in the bytes compared below.
        pickEntry(w.control<QComboBox>(formatList), 8);
        const SilentRun run = startSilentRun(w, running);

        QWidget *focused = w.control<QWidget>(focus);
        // A control may hand its focus on to another widget. The key goes where real typing would
        // arrive, or to the control itself if it has no such proxy.
        QTest::keyClick(focused->focusProxy() ? focused->focusProxy() : focused, Qt::Key_Escape);

        QCOMPARE(w.desktop.calls, QStringList({"exit 0"}));
        QCOMPARE(fileBytes(w.configurationFile()), before);
        QCOMPARE(QFileInfo::exists(w.configurationFile()), stored);
        QVERIFY(!w.window().scheduler().isRunActive());
        QCOMPARE(childProcessIds(), QStringList());
    }

    void offersTheAboutBox_data()
    {
        QTest::addColumn<bool>("fromMenu");

        QTest::newRow("window menu") << true;
        QTest::newRow("F1") << false;
    }

    void offersTheAboutBox()
    {
        QFETCH(bool, fromMenu);

        WindowUnderTest w;
        w.start();
        CTavrinMCDlg &window = w.window();
        // Without an active window QApplication::focusWidget() is null, and the F1 case would have
        // no widget to send its key to.
        QApplication::setActiveWindow(&window);
        QTRY_VERIFY(window.isActiveWindow());

        QString title;
        QStringList texts;
        bool fixedSize = false;
        whenAboutBoxOpens([&](CAboutDlg &about) {
            title = about.windowTitle();
            for (const QLabel *label : about.findChildren<QLabel *>()) {
                if (label->pixmap().isNull())
                    texts << label->text();
                else
                    texts << QStringLiteral("(icon)");
            }
            texts << findControl<QPushButton>(about, ok)->text();
            // Equal smallest and largest sizes mean that the user cannot resize the box.
            fixedSize = about.minimumSize() == about.maximumSize();
        });

        QStringList menuEntries;
        if (fromMenu) {
            // The menu is dealt with while sendEvent below is still under way, so the lambda has
            // to be queued beforehand. The A key is the mnemonic of "&About TavrinMC...", and it
            // both chooses the entry and closes the menu.
            QTimer::singleShot(0, [&] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                QVERIFY(menu != nullptr);
                for (const QAction *action : menu->actions())
                    menuEntries << action->text();
                QTest::keyClick(menu, Qt::Key_A);
            });
            // A right click on the window outside its controls.
            const QPoint corner(2, 2);
            // Makes sure that the point belongs to the window itself; over a control, the click
            // would concern that control instead.
            QVERIFY(window.childAt(corner) == nullptr);
            QContextMenuEvent click(QContextMenuEvent::Mouse, corner, window.mapToGlobal(corner));
            QApplication::sendEvent(&window, &click);
            QCOMPARE(menuEntries, QStringList({"&About TavrinMC..."}));
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        }

        QCOMPARE(title, QString("About TavrinMC"));
        // One version, the build's, in the About box and the title alike.
        QCOMPARE(texts, QStringList({"(icon)", "TavrinMC Version 1.1", makerNotice.toString(), "OK"}));
        QVERIFY(window.windowTitle().endsWith(QStringLiteral(" v1.1")));
        QVERIFY(programVersion.startsWith(QStringLiteral("1.1.")));
        QVERIFY(fixedSize);
        QVERIFY(w.desktop.calls.isEmpty());
    }

    void webLinkOpensTheHomePage()
    {
        WindowUnderTest w;
        w.start();
        auto *link = w.control<QLabel>(webLink);
        QVERIFY(link->text().contains(homePage));
        QCOMPARE(link->toolTip(), homePage);

        // Clicks near the left edge, where the text begins, since the label may be wider than its
        // link and its centre may miss it.
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(4, link->height() / 2));
        QCOMPARE(w.desktop.calls, QStringList({"open " + homePage}));
    }

    // The example beside the pattern box shows the first selected row's output below the
    // output folder as the pattern names it, or why the pattern names nothing, which a
    // run then refuses with.
    void nameExampleFollowsThePatternAndTheSelection()
    {
        QTemporaryDir sources, output;
        const QString quay = makeTaggedClip(sources.path(), "quay.mkv", {"artist=Nina", "title=Quay", "track=3/9"});
        // This clip has no title and no track, and a slash within its artist. With
        // "{artist}/{track:02} {title}" it gives "AC-DC/00 solo.avi": the tag's slash becomes a
        // dash, the pattern's slash makes a folder, the track falls to 00 and the title to the
        // file's own name. The other clip's "3/9" gives 03.
        const QString solo = makeTaggedClip(sources.path(), "solo.mkv", {"artist=AC/DC"});
        QVERIFY(!quay.isEmpty() && !solo.isEmpty());
        WindowUnderTest w;
        w.startWith(aviChoices(output.path(), "64", "48"));
        appendProbed(w.files(), {quay, solo});
        auto *box = w.control<QComboBox>(namePatternBox);
        const QLabel *example = w.control<QLabel>(nameExample);
        QCOMPARE(box->currentText(), QString());
        QCOMPARE(example->text(), QString());

        w.list().setRowSelected(0, true);
        QCOMPARE(example->text(), "→ quay.avi");
        // No Enter follows the typing, so the configuration and the example have to keep up with
        // the text as it changes.
        QTest::keyClicks(box->lineEdit(), "{artist}/{track:02} {title}");
        QCOMPARE(w.configuration().jobOptions.namePattern, "{artist}/{track:02} {title}");
        QCOMPARE(example->text(), "→ Nina/03 Quay.avi");
        w.list().setRowSelected(1, true);
        QCOMPARE(example->text(), "→ AC-DC/00 solo.avi");

        pickEntry(box, entriesOf(box).indexOf("{artist} - {title}"));
        QCOMPARE(w.configuration().jobOptions.namePattern, "{artist} - {title}");
        QCOMPARE(example->text(), "→ AC-DC - solo.avi");
        // A row's own settings name its output.
        ConversionRow own = w.files().rows().at(0);
        // The job starts as a copy of the window's choices, whose pattern is "{artist} - {title}"
        // by now. Only its own "{title}" explains "Quay.avi"; the window's pattern would give
        // "Nina - Quay.avi".
        Job ownJob = jobFromConfiguration(w.configuration());
        ownJob.options.namePattern = "{title}";
        own.ownJob = ownJob;
        w.files().appendRow(own);
        w.list().setRowSelected(2, true);
        QCOMPARE(example->text(), "→ Quay.avi");

        eraseTyping(box);
        // Positions count from 1: "{artist}" fills 1 to 8 and " - " 9 to 11, so the open brace is
        // character 12.
        QTest::keyClicks(box->lineEdit(), "{artist} - {title");
        QCOMPARE(example->text(), "Not a pattern: the '{' at character 12 is not closed");
        w.click(conversionButton);
        QCOMPARE(w.desktop.calls, QStringList({"message Tavrin Media Converter: The name pattern \"{artist} - {title\" "
                                               "names no output: the '{' at character 12 is not closed."}));
        QVERIFY(!w.window().scheduler().isRunActive());
    }
};

// Creates the QApplication that widgets need before the test object exists. The include after it
// brings in the code moc generates, needed because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
