/*
 * Checks QtDesktop against real Qt dialogs and real child processes. The dialog tests queue a zero
 * timer before the blocking call; it fires inside the dialog's own event loop, reads what is shown
 * and closes it, and the comparisons follow once the call has returned. The process tests put
 * small shell scripts in place of the programs started and read the files these leave behind. They
 * also look at this process's children, so that none is left unreaped.
 */
#include "TestSupport.h"
#include "ui/QtDesktop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

// Lets the enum travel through QVariant-like test data, as addColumn and QFETCH need; the macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(Desktop::MessageIcon)

namespace {



} // namespace

class QtDesktopTest : public QObject
{
    Q_OBJECT

private slots:
    void showsAModalMessageWithOneOkButton_data()
    {
        QTest::addColumn<Desktop::MessageIcon>("icon");
        QTest::addColumn<QMessageBox::Icon>("shown");

        QTest::newRow("information") << Desktop::MessageIcon::Information << QMessageBox::Information;
        QTest::newRow("warning") << Desktop::MessageIcon::Warning << QMessageBox::Warning;
    }

    void showsAModalMessageWithOneOkButton()
    {
        QFETCH(Desktop::MessageIcon, icon);
        QFETCH(QMessageBox::Icon, shown);

        QWidget owner;
        owner.show();
        QString caption;
        QString text;
        // Starts at a value that neither data row expects, so the comparison fails if the timer's
        // code never got to read the box.
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        QStringList buttons;
        const QWidget *seenOwner = nullptr;
        // Must be queued before showMessage, which returns only when the box is closed. The values
        // are copied out here because the box can be examined only while it is up.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            caption = box->windowTitle();
            text = box->text();
            seenIcon = box->icon();
            seenOwner = box->parentWidget();
            for (const QAbstractButton *button : box->buttons())
                buttons << button->text();
            // Return presses the default button and so ends the modal loop; without it showMessage
            // would go on waiting.
            QTest::keyClick(box, Qt::Key_Return);
        });

        QtDesktop desktop;
        desktop.showMessage(&owner, "Error Description", "Unsupported media format.", icon);

        QCOMPARE(caption, QString("Error Description"));
        QCOMPARE(text, QString("Unsupported media format."));
        QCOMPARE(seenIcon, shown);
        QCOMPARE(seenOwner, &owner);
        QCOMPARE(buttons, QStringList({"OK"}));
    }

    // The file dialog offers the filters given, the first one chosen at first.
    void offersTheFiltersWithTheFirstChosen()
    {
        QWidget owner;
        owner.show();
        QStringList offered;
        QString chosen;
        // The same order as for the message box: queued first, run while chooseFilesToOpen waits.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            offered = dialog->nameFilters();
            chosen = dialog->selectedNameFilter();
            // Cancelling ends the wait, and a cancelled dialog must give an empty list.
            dialog->reject();
        });

        QtDesktop desktop;
        const QStringList filters {"Media files (*.mkv *.MKV *.wav)", "All Files (*)"};
        QCOMPARE(desktop.chooseFilesToOpen(&owner, "Add", filters), QStringList());
        QCOMPARE(offered, filters);
        QCOMPARE(chosen, filters.first());
    }

    // A file goes to xdg-open, whose exit status tells whether a program took it; the
    // answer comes once it has ended, and it is reaped.
    void opensAFileAndTellsWhetherAProgramTookIt_data()
    {
        QTest::addColumn<int>("exitStatus");
        QTest::addColumn<bool>("opened");
        QTest::newRow("a program took it") << 0 << true;
        QTest::newRow("no program for it") << 3 << false;
    }

    void opensAFileAndTellsWhetherAProgramTookIt()
    {
        QFETCH(int, exitStatus);
        QFETCH(bool, opened);

        QTemporaryDir bin;
        const QString record = bin.filePath("opened");
        // The script writes its first argument to the record and then ends with the row's status,
        // so the record is complete by the time an answer can come. For "no program for it" it
        // ends with "exit 3", and the answer must be false.
        writeStandIn(bin.path(), "xdg-open",
                     QStringLiteral("printf '%s' \"$1\" > '%1'\nexit %2\n").arg(record).arg(exitStatus).toUtf8());
        // The script's folder goes first in PATH, so its xdg-open is found before one installed on
        // the system.
        EnvironmentOverride path("PATH", bin.path() + ":" + qEnvironmentVariable("PATH"));
        QWidget owner;
        // Empty until the callback runs, which keeps "no answer yet" apart from the answer false.
        std::optional<bool> answer;
        QtDesktop desktop;
        desktop.openFile(&owner, "/media/a clip.mkv", [&answer](bool took) { answer = took; });
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, opened);
        // The path has a space in it and must still arrive as one argument.
        QCOMPARE(fileBytes(record), QByteArray("/media/a clip.mkv"));
        QTRY_COMPARE(childProcessIds(), QStringList());
    }

    // The tool gets its arguments exactly, no input, and the null device for its output;
    // it is left running, with nothing for this process to reap.
    void runsAToolHiddenAndLetsItGo()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // $$ stays the script's own process id inside $(...), so readlink sees the script's three
        // streams and not the pipe of the substitution. The arguments are written to a .part file
        // and renamed last: once "arguments" exists, it and the other two files are complete.
        const QString tool = writeStandIn(folder.path(), "tool",
                                          "here=$(dirname \"$0\")\n"
                                          "streams=\"$(readlink /proc/$$/fd/0) $(readlink /proc/$$/fd/1) "
                                          "$(readlink /proc/$$/fd/2)\"\n"
                                          "printf '%s' \"$streams\" > \"$here/streams\"\n"
                                          "cat > \"$here/input\"\n"
                                          "printf '%s\\0' \"$@\" > \"$here/arguments.part\"\n"
                                          "mv \"$here/arguments.part\" \"$here/arguments\"\n");
        QVERIFY(!tool.isEmpty());
        // Spaces, quotes, $HOME, backquotes and a semicolon would all be changed or split if a
        // shell read the arguments on the way.
        const QStringList arguments {"--register", "two words", "\"q\" 'a' $HOME `false` ; x"};

        QtDesktop desktop;
        desktop.runHiddenTool(tool, arguments);
        // Checked at once, without waiting: the tool must already be no child of this process when
        // runHiddenTool returns.
        QCOMPARE(childProcessIds(), QStringList());

        QTRY_VERIFY(QFile::exists(folder.filePath("arguments")));
        // The script ends each argument with a zero byte, hence the one added after the joined
        // list; this keeps "two words" distinct from two arguments.
        QCOMPARE(fileBytes(folder.filePath("arguments")), arguments.join(QChar(u'\0')).toUtf8() + '\0');
        QCOMPARE(fileBytes(folder.filePath("streams")), QByteArray("/dev/null /dev/null /dev/null"));
        // An empty file shows that cat met the end of its input without reading anything.
        QCOMPARE(fileBytes(folder.filePath("input")), QByteArray());
    }
};

QTEST_MAIN(QtDesktopTest)
#include "tst_qt_desktop.moc"
