// What the desktop learns of conversion runs in the main window, with stand-ins for its
// services on a bus of the test's own (the test runs under dbus-run-session): the title
// and the rows during a run, the taskbar entry, sleep held off exactly for the run, and
// one notice when a run ends by itself.

#include "DesktopServices.h"
#include "TestSupport.h"
#include "WindowUnderTest.h"

#include "app/ControlIds.h"
#include "engine/batch/JobScheduler.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace ControlId;

namespace {

// In milliseconds; a real conversion may outlast the five seconds that the QTRY macros wait by
// default.
constexpr int runTimeout = 120000;
const QString programTitle = QStringLiteral("Tavrin Media Converter v1.1");
const QString portalHold = QStringLiteral("inhibit portal 12: Converting media files");
const QString loginHold = QStringLiteral("inhibit login1 sleep:idle block: Converting media files");

// How a run in holdsOffSleepExactlyForTheRun() comes to its end; all but Finished end it while the
// converter is still busy.
enum class Ending { Finished, Cancelled, Closed, Escaped, Destroyed };

// Events as one text, so that a failed comparison shows them.
QString joined(const QStringList &events)
{
    return events.join(" | ");
}

} // namespace

// Lets Ending travel through the QVariant of a data column; the macro has to stand outside every
// namespace.
Q_DECLARE_METATYPE(Ending)

class DesktopRunTest : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole class: initTestCase() makes the two clips in it once, and it goes
    // with the test object.
    QTemporaryDir media;
    QString shortClip;
    QString longClip;

    // A copy of the clip under its own name, so that each row has an output of its own.
    QString copyOf(const QString &clip, const QString &name)
    {
        const QString copy = media.filePath(name);
        // QFile::copy() refuses to overwrite, so a copy left by an earlier test goes first. A null
        // string tells the caller of a failure.
        QFile::remove(copy);
        return QFile::copy(clip, copy) ? copy : QString();
    }

    // A converter that reports nothing and does not finish within a test, so a run stays open
    // until the test ends it. exec makes the sleep replace the shell, which leaves one child
    // process to count and to kill.
    QString silentConverter() { return writeStandIn(media.path(), "silent.sh", "exec sleep 600\n"); }

private slots:
    // A failed check here keeps the other tests from running. The system bus address is set before
    // a window is made, since QDBusConnection::systemBus() connects once and keeps that
    // connection.
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), "run the test under dbus-run-session");
        // login1 lives on the system bus; here the test's bus is that too.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", qgetenv("DBUS_SESSION_BUS_ADDRESS"));
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        QVERIFY(media.isValid());
        shortClip = makeTestClip(media.path(), "short.avi", 1);
        longClip = makeTestClip(media.path(), "long.avi", 8, "320x240");
        QVERIFY(!shortClip.isEmpty() && !longClip.isEmpty());
    }

    // One run of three rows, the middle one bound to fail, is followed through several channels:
    // titles and remaining times are gathered by signals, holds and notices in `services`. The
    // checks after the run then go over rows, title, events, taskbar entry and notice in turn.
    void aRunShowsItsProgressAndIsAnnouncedAtItsEnd()
    {
        DesktopServices services(DesktopServices::notifications | DesktopServices::portal);
        QTemporaryDir output;
        WindowUnderTest w;
        Configuration choices = aviChoices(output.path(), "1280", "720");
        choices.videoCodecIndex = 8; // H.264 at this size keeps ffmpeg busy for seconds
        w.startWith(choices);
        CTavrinMCDlg &window = w.window();
        const QString gone = copyOf(shortClip, "gone.avi");
        appendProbed(w.files(), {copyOf(longClip, "first.avi"), gone, copyOf(longClip, "second.avi")});
        QVERIFY(QFile::remove(gone)); // Ready, and an Error when it is converted

        QStringList titles;
        // Connected after the window has started and before the click, so the first title gathered
        // is the run's first.
        connect(&window, &QWidget::windowTitleChanged, this, [&](const QString &title) { titles << title; });
        QStringList timesLeft;
        // Whichever column changed, the time is read from the status column of that row; an
        // invalid value means that there is none to show.
        connect(&w.files(), &QAbstractItemModel::dataChanged, this, [&](const QModelIndex &changed) {
            const QVariant left = w.files().index(changed.row(), statusColumn).data(ConversionList::remainingTimeRole);
            if (left.isValid())
                timesLeft << left.toString();
        });

        w.click(conversionButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.scheduler().isRunActive(), runTimeout);

        // The greedy pattern drops the columns between name and status: "gone.avi|x|y|z|Error"
        // becomes "gone.avi|Error".
        QCOMPARE(w.shownRows().replaceInStrings(QRegularExpression("\\|.*\\|"), "|"),
                 QStringList({"first.avi|Completed", "gone.avi|Error", "second.avi|Completed"}));
        // The rows and the title showed the time left once it could be told, a dash before.
        const QRegularExpression clock("^\\d+:\\d\\d$");
        QVERIFY2(std::any_of(timesLeft.begin(), timesLeft.end(), [&](const QString &t) { return clock.match(t).hasMatch(); }),
                 qPrintable(timesLeft.join(", ")));
        QVERIFY(std::all_of(timesLeft.begin(), timesLeft.end(),
                            [&](const QString &t) { return t == "\u2014" || clock.match(t).hasMatch(); }));
        // Matches, for example, "42% · 1 of 3 files · 0:07 left — " with the program title behind
        // it. The title is escaped because the dot in v1.1 would match any character.
        const QRegularExpression runTitle("^\\d+% · [0-3] of 3 files · \\d+:\\d\\d left — " + QRegularExpression::escape(programTitle) + "$");
        QVERIFY2(std::any_of(titles.begin(), titles.end(), [&](const QString &t) { return runTitle.match(t).hasMatch(); }),
                 qPrintable(titles.join("\n")));
        QCOMPARE(titles.first(), "0% · 0 of 3 files · \u2014 left \u2014 " + programTitle);
        QCOMPARE(window.windowTitle(), programTitle);

        // Sleep was held off for the run; one notice says what it did.
        const QStringList expected {portalHold, "release portal",
                                    "notify Conversion finished: 2 files converted, 1 failed (first: gone.avi)."};
        // The events come over the bus and may arrive after the run has ended, so they are waited
        // for.
        QTRY_COMPARE(joined(services.events), joined(expected));
        QCOMPARE(services.lastNoticeHints.value("desktop-entry").toString(), QString("tavrinmc"));

        // The taskbar entry rose to the whole run and was cleared.
        const QList<QVariantMap> &updates = services.launcherUpdates;
        QVERIFY(updates.size() >= 3);
        QCOMPARE(updates.first().value("count").toLongLong(), 3);
        double shown = 0;
        // The last update is left out, as it only clears the entry. `shown` carries the progress
        // from one update to the next, so a step back such as 0.6 to 0.5 fails.
        for (const QVariantMap &update : updates.first(updates.size() - 1)) {
            QVERIFY(update.value("progress-visible").toBool() && update.value("count-visible").toBool());
            QVERIFY(update.value("progress").toDouble() >= shown);
            shown = update.value("progress").toDouble();
        }
        QCOMPARE(shown, 1.0);
        // The count is the number of files still to do: 3 at the start, 0 once the run is whole.
        QCOMPARE(updates[updates.size() - 2].value("count").toLongLong(), 0);
        // Compared as variants: a missing key gives an invalid variant, which toBool() would turn
        // into false.
        QCOMPARE(updates.last().value("progress-visible"), QVariant(false));
        QCOMPARE(updates.last().value("count-visible"), QVariant(false));

        // Activating the notice brings the window back; the same signal from another
        // program on the bus does not.
        window.showMinimized();
        QTRY_VERIFY(window.isMinimized());
        // Offers no service but has a connection of its own; with the same id, only the sender
        // tells its signal from the real one.
        DesktopServices forger({});
        forger.lastNoticeId = services.lastNoticeId;
        forger.activateLastNotice();
        QTest::qWait(500);
        QVERIFY(window.isMinimized());
        services.activateLastNotice();
        QTRY_VERIFY(!window.isMinimized());
        QTRY_VERIFY(window.isActiveWindow());
        QCOMPARE(joined(services.events), joined(expected));
        QVERIFY(w.desktop.calls.isEmpty());
    }

    void aCancelledRunIsNotAnnounced()
    {
        DesktopServices services(DesktopServices::notifications | DesktopServices::portal);
        QTemporaryDir output;
        WindowUnderTest w;
        w.startWith(aviChoices(output.path(), "64", "48"));
        appendProbed(w.files(), {shortClip});
        // Put in place after the clip has been probed, as the script would say nothing about it.
        const EnvironmentOverride silent("TAVRINMC_FFMPEG", silentConverter());

        w.click(conversionButton);
        // Once the child process exists, the second click meets a running conversion and cancels
        // it.
        QTRY_COMPARE(childProcessIds().size(), 1);
        QTRY_COMPARE(joined(services.events), joined({portalHold}));
        QTRY_VERIFY(!services.launcherUpdates.isEmpty());
        QCOMPARE(services.launcherUpdates.last().value("count").toLongLong(), 1);
        w.click(conversionButton);

        QTRY_COMPARE(joined(services.events), joined({portalHold, "release portal"}));
        QTest::qWait(500);
        QCOMPARE(joined(services.events), joined({portalHold, "release portal"}));
        QTRY_COMPARE(services.launcherUpdates.last().value("progress-visible"), QVariant(false));
        QCOMPARE(w.window().windowTitle(), programTitle);
    }

    void holdsOffSleepExactlyForTheRun_data()
    {
        QTest::addColumn<int>("offered");
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<QStringList>("events");

        // Where both are offered, the portal's events alone are expected: login1 is the fallback
        // for a desktop without a portal.
        const int both = DesktopServices::portal | DesktopServices::login;
        const QStringList portal {portalHold, "release portal"};
        const QStringList login {loginHold, "release login1"};
        QTest::newRow("portal, the run ends") << both << Ending::Finished << portal;
        QTest::newRow("portal, Cancel") << both << Ending::Cancelled << portal;
        QTest::newRow("portal, the window closed") << both << Ending::Closed << portal;
        QTest::newRow("portal, Escape") << both << Ending::Escaped << portal;
        QTest::newRow("portal, the window gone") << both << Ending::Destroyed << portal;
        QTest::newRow("login1 without a portal, the run ends") << int(DesktopServices::login) << Ending::Finished << login;
        QTest::newRow("login1, Cancel") << int(DesktopServices::login) << Ending::Cancelled << login;
        QTest::newRow("login1, the window closed") << int(DesktopServices::login) << Ending::Closed << login;
        QTest::newRow("login1, Escape") << int(DesktopServices::login) << Ending::Escaped << login;
        QTest::newRow("login1, the window gone") << int(DesktopServices::login) << Ending::Destroyed << login;
    }

    // Each row starts a run, ends it in its own way and expects exactly one hold and one release.
    // Finished needs a working converter, the others use the silent one.
    void holdsOffSleepExactlyForTheRun()
    {
        QFETCH(int, offered);
        QFETCH(Ending, ending);
        QFETCH(QStringList, events);

        DesktopServices services {DesktopServices::Services(offered)};
        QTemporaryDir output;
        // On the heap so that the Destroyed row can delete it in the middle of the run; after that
        // `w` refers to nothing, which is why the wait below asks for `window` first.
        auto window = std::make_unique<WindowUnderTest>();
        WindowUnderTest &w = *window;
        Configuration choices = aviChoices(output.path(), "64", "48");
        choices.noExitPage = 1;
        w.startWith(choices);
        appendProbed(w.files(), {shortClip});
        std::optional<EnvironmentOverride> silent;
        if (ending != Ending::Finished)
            silent.emplace("TAVRINMC_FFMPEG", silentConverter());

        w.click(conversionButton);
        if (ending != Ending::Finished) {
            QTRY_COMPARE(childProcessIds().size(), 1);
            // Held while the run goes on, and only once.
            QTRY_COMPARE(joined(services.events), joined(events.first(1)));
            QTest::qWait(300);
            QCOMPARE(joined(services.events), joined(events.first(1)));
        }
        switch (ending) {
        case Ending::Finished:
            break;
        case Ending::Cancelled:
            w.click(conversionButton);
            break;
        case Ending::Closed:
            // Closing is not held up by the run; the exit has been asked for by the time close()
            // returns.
            w.window().close();
            QCOMPARE(w.desktop.calls, QStringList {"exit 0"});
            break;
        case Ending::Escaped:
            QTest::keyClick(&w.window(), Qt::Key_Escape);
            QCOMPARE(w.desktop.calls, QStringList {"exit 0"});
            break;
        case Ending::Destroyed:
            // No cancel is asked for here, so the release has to come from the destruction itself.
            window.reset();
            break;
        }

        if (window)
            QTRY_VERIFY_WITH_TIMEOUT(!w.window().scheduler().isRunActive(), runTimeout);
        QTRY_COMPARE(joined(services.events), joined(events));
    }

    // Without the services, the run goes on as before and nothing is reported.
    // The windows follow the desktop's colour scheme: dark while the portal says so, with
    // text, selected rows and progress bars readable; the theme's palette otherwise.
    void followsTheDesktopsColorScheme_data()
    {
        QTest::addColumn<bool>("knowsReadOne");
        QTest::addColumn<QVariant>("atStart");
        QTest::addColumn<bool>("darkAtStart");
        QTest::addColumn<QStringList>("reads");

        const QString readOne = "read ReadOne org.freedesktop.appearance color-scheme";
        const QString read = "read Read org.freedesktop.appearance color-scheme";
        QTest::newRow("dark") << true << QVariant(1u) << true << QStringList {readOne};
        QTest::newRow("light") << true << QVariant(2u) << false << QStringList {readOne};
        QTest::newRow("no preference") << true << QVariant(0u) << false << QStringList {readOne};
        // The first call is refused with UnknownMethod, so the same setting is asked for again
        // with Read.
        QTest::newRow("a portal without ReadOne") << false << QVariant(1u) << true << QStringList {readOne, read};
        // A value of the wrong type counts as no preference and prompts no second read.
        QTest::newRow("a text instead of a number") << true << QVariant("dark") << false << QStringList {readOne};
    }

    void followsTheDesktopsColorScheme()
    {
        QFETCH(bool, knowsReadOne);
        QFETCH(QVariant, atStart);
        QFETCH(bool, darkAtStart);
        QFETCH(QStringList, reads);

        // The palette belongs to the whole application, so the starting one is kept for the
        // comparisons and put back for the tests that follow.
        const QPalette theme = QApplication::palette();
        DesktopServices services(DesktopServices::appearance);
        services.knowsReadOne = knowsReadOne;
        services.colorScheme = atStart;
        const auto isDark = [](const QWidget &widget) {
            const QPalette shown = widget.palette();
            return shown.color(QPalette::Window).lightness() < 100;
        };
        {
            WindowUnderTest w;
            w.start();
            QTRY_COMPARE(services.events, reads);
            QTRY_COMPARE(isDark(w.window()), darkAtStart);
            // The application's palette may differ from the theme's only while dark.
            QCOMPARE(QApplication::palette() == theme, !darkAtStart);

            services.changeColorScheme(1u);
            QTRY_VERIFY(isDark(w.window()));
            // Each text, and the percentage on a progress bar, stands out from its ground.
            const QPalette dark = w.list().palette();
            for (const auto &[text, ground] : {std::pair {QPalette::WindowText, QPalette::Window},
                                               {QPalette::Text, QPalette::Base},
                                               {QPalette::ButtonText, QPalette::Button},
                                               {QPalette::HighlightedText, QPalette::Highlight}}) {
                // Lightness runs from 0 to 255: text at 230 on a ground of 40 gives 190 and
                // passes.
                const int contrast = qAbs(dark.color(text).lightness() - dark.color(ground).lightness());
                QVERIFY2(contrast > 100, qPrintable(QString::number(contrast)));
            }

            services.changeColorScheme(2u);
            QTRY_VERIFY(!isDark(w.window()));
            // Light means the theme's own palette again, not a light one made for the purpose.
            QCOMPARE(QApplication::palette(), theme);
        }
        QApplication::setPalette(theme);
    }

    void aRunWithoutTheServicesIsAsBefore()
    {
        QTemporaryDir output;
        WindowUnderTest w;
        w.startWith(aviChoices(output.path(), "64", "48"));
        appendProbed(w.files(), {shortClip});
        // Any message of one character or more matches, so a warning about an absent service fails
        // the test.
        QTest::failOnWarning(QRegularExpression("."));

        w.click(conversionButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w.window().scheduler().isRunActive(), runTimeout);

        // The status is the fifth field of a shown row, index 4.
        QCOMPARE(w.shownRows().first().section(u'|', 4), QString("Completed"));
        QCOMPARE(w.window().windowTitle(), programTitle);
        QVERIFY(w.desktop.calls.isEmpty());
    }
};

QTEST_MAIN(DesktopRunTest)
#include "tst_desktop_run.moc"
