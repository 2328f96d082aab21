// The file list of the real window: files added through the dialog or dropped, probed
// with the real ffmpeg; rows removed, moved, inspected and opened with the buttons and
// the mouse.

#include "TestSupport.h"
#include "WindowUnderTest.h"

#include "app/ControlIds.h"
#include "engine/batch/JobScheduler.h"
#include "list/MediaProbe.h"
#include "list/ProbeQueue.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

using namespace ControlId;

namespace {

// Hands the target the two events of a drop straight through sendEvent, so both are handled before
// this returns and the data on the stack outlives them. The drop is sent once the drag enter was
// accepted, as Qt delivers a drop to a widget that took the drag.
void dropOn(QWidget *target, const QList<QUrl> &urls)
{
    QMimeData data;
    data.setUrls(urls);
    const QPoint position = target->rect().center();
    QDragEnterEvent enter(position, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    // QVERIFY returns from this helper alone: after a refused drag no drop is sent, the failure is
    // recorded, and the calling test goes on.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(position, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

} // namespace

// The tests share the media folder and the one clip in it, while each builds a window of its own,
// so rows and desktop calls do not carry over. "missing.avi" must stay uncreated in that folder:
// several tests expect its row to be Unsupported or its file to be gone.
class FileListActionsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir media;
    QString clip;
    // The size as the list writes it, taken from the clip itself, so the expected rows hold
    // whatever size the encoder gives the file.
    QString clipSize() const { return shownFileSize(clip); }

    // The five rows of the move and remove table: r2 names a file that is not there.
    void addFiveRows(WindowUnderTest &w)
    {
        // Four of the rows share one clip, so after a move or a removal a row is told by its name,
        // not by its path.
        for (int i = 0; i < 5; ++i)
            w.files().appendRow(probedRow(QStringLiteral("r%1").arg(i), i == 2 ? media.filePath("missing.avi") : clip));
    }

private slots:
    // Runs once before the tests; if it fails, Qt Test skips them. The clip's length of 2 is where
    // the "00:00:02" in the expected rows comes from.
    void initTestCase()
    {
        QVERIFY(media.isValid());
        clip = makeTestClip(media.path(), "clip.avi", 2);
        QVERIFY(!clip.isEmpty());
    }

    // The desktop answers with a good clip, a path with no file and a folder whose name ends like
    // a media file. Each gets a row in the chosen order, and the last two are Unsupported with 0
    // kB: a folder picked as a file is not walked.
    void addsChosenFilesInTheirOrder()
    {
        WindowUnderTest w;
        w.start();
        QVERIFY(QDir(media.path()).mkpath("a folder.avi"));
        w.desktop.filesToChoose = {clip, media.filePath("missing.avi"), media.filePath("a folder.avi")};
        w.click(addFilesButton);

        QCOMPARE(w.desktop.calls, QStringList({"choose files Add Media File(s) to Convert..."}));
        // Media files first, by what the catalogue and ffmpeg's demuxers know, in either
        // case; then every file.
        QCOMPARE(w.desktop.offeredFilters.size(), 2);
        const QString mediaFilter = w.desktop.offeredFilters.first();
        QVERIFY2(mediaFilter.startsWith("Media files (*.") && mediaFilter.endsWith(")"), qPrintable(mediaFilter.left(80)));
        // "Media files (" is 13 characters long and the closing bracket is one more, hence 13 and
        // 14. For "Media files (*.avi *.mkv)", 25 characters, mid(13, 11) leaves "*.avi *.mkv",
        // which splits into two patterns.
        QStringList patterns = mediaFilter.mid(13, mediaFilter.size() - 14).split(u' ');
        for (const char *known : {"*.mkv", "*.MKV", "*.wav", "*.mp3", "*.ts", "*.m2ts", "*.flac", "*.3gp", "*.mod",
                                  "*.y4m", "*.opus", "*.WMV"})
            QVERIFY2(patterns.contains(known), known);
        // A lone "*" here would make the media filter match any file, which is the job of the last
        // filter.
        for (const char *other : {"*.txt", "*.srt", "*.nfo", "*.jpg", "*"})
            QVERIFY2(!patterns.contains(other), other);
        // removeDuplicates returns how many entries it took out, so 0 means that no pattern is
        // listed twice. It minds case, so "*.mkv" and "*.MKV" count as two.
        QCOMPARE(patterns.removeDuplicates(), 0);
        QCOMPARE(w.desktop.offeredFilters.last(), QString("All Files (*)"));
        // Probing may end after the click has returned, so the rows are compared again until they
        // match or the time runs out. The fields between the bars are name, duration, size, one
        // that is empty here, and state.
        QTRY_COMPARE(w.shownRows(), QStringList({"clip.avi|00:00:02|" + clipSize() + "||Ready",
                                                 "missing.avi||0 kB||Unsupported",
                                                 "a folder.avi||0 kB||Unsupported"}));
        QCOMPARE(w.files().rows().at(0).inputPath, clip);
    }

    // filesToChoose is left empty, which is what a cancelled dialog gives back.
    void aCancelledDialogAddsNothing()
    {
        WindowUnderTest w;
        w.start();
        w.click(addFilesButton);
        QCOMPARE(w.files().rows().count(), 0);
    }

    // The web address between the two local files gets no row and does not stop the file after it.
    // The local path without a file still gets a row, as Unsupported.
    void addsDroppedFiles()
    {
        WindowUnderTest w;
        w.start();
        dropOn(&w.window(), {QUrl::fromLocalFile(clip), QUrl("https://tavrin.example/clip.avi"),
                             QUrl::fromLocalFile(media.filePath("missing.avi"))});
        QTRY_COMPARE(w.shownRows(), QStringList({"clip.avi|00:00:02|" + clipSize() + "||Ready", "missing.avi||0 kB||Unsupported"}));
    }

    // A folder dropped or chosen brings the media files of its tree, which convert into
    // the same tree below the output folder.
    void aFolderConvertsIntoAMirroredTree_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::newRow("dropped") << true;
        QTest::newRow("chosen with Add Folder") << false;
    }

    // Builds a tree of clips, adds its root in one of the two ways and converts it. Both ways must
    // lead to the same rows and the same output. Rows are named by their path below "Holiday", and
    // the output folder repeats that path without "Holiday" itself.
    void aFolderConvertsIntoAMirroredTree()
    {
        QFETCH(bool, dropped);
        QTemporaryDir tree;
        QTemporaryDir output;
        const QString root = tree.filePath("Holiday");
        for (const QString &name : {QString("day 1/beach.avi"), QString("day 1/evening/dinner.avi"),
                                    QString("clip.avi"), QString(".hidden.avi")}) {
            // QFile::copy makes no folders, so the parent has to be there first; for "clip.avi"
            // that is the root itself. ".hidden.avi" is a copy of the same good clip, so it is its
            // name that keeps it out of the rows below.
            QVERIFY(QDir().mkpath(QFileInfo(root + '/' + name).path()));
            QVERIFY(QFile::copy(clip, root + '/' + name));
        }
        // No media: bytes ffmpeg finds no format in.
        QFile noMedia(root + "/day 1/data.bin");
        QVERIFY(noMedia.open(QIODevice::WriteOnly));
        // The bytes are the same in each run: 7919 % 251 is 138, so they begin 0, 138, 25, 163 and
        // repeat after 251 of them.
        for (int i = 0; i < 5000; ++i)
            noMedia.putChar(char(i * 7919 % 251));
        // Closing writes out what is still buffered, so the file has its 5000 bytes by the time
        // the folder is walked.
        noMedia.close();

        WindowUnderTest w;
        Configuration configuration = aviChoices(output.path(), "64", "48");
        w.startWith(configuration);
        if (dropped) {
            dropOn(&w.window(), {QUrl::fromLocalFile(root)});
        } else {
            w.desktop.folderToAdd = root;
            w.click(addFolderButton);
            QCOMPARE(w.desktop.calls, QStringList({"choose folder to add Add a Folder of Media Files..."}));
        }
        // Both counts have to be 0: a walk that still goes on may bring more files to probe, and a
        // file still waiting for its probe has no final state to compare.
        QTRY_COMPARE_WITH_TIMEOUT(w.window().probeQueue().pendingCount() + w.window().probeQueue().walkingCount(), 0, 30000);
        QStringList names;
        // Keeps the first and the fifth field, so "clip.avi|00:00:02|9 kB||Ready" becomes
        // "clip.avi|Ready".
        for (const QString &row : w.shownRows())
            names << row.section(u'|', 0, 0) + '|' + row.section(u'|', 4, 4);
        QCOMPARE(names, QStringList({"clip.avi|Ready", "day 1/beach.avi|Ready", "day 1/evening/dinner.avi|Ready"}));

        w.click(conversionButton);
        // The run goes on after the click has returned. The outputs are probed once it has ended,
        // because a file still being written may not show its duration yet.
        QTRY_VERIFY_WITH_TIMEOUT(!w.window().scheduler().isRunActive(), 60000);
        for (const QString &converted : {QString("clip.avi"), QString("day 1/beach.avi"),
                                         QString("day 1/evening/dinner.avi")})
            QVERIFY2(!probeMedia(output.filePath(converted)).durationText.isEmpty(), qPrintable(converted));
        // The whole visible content of the folder is compared, so a converted "data.bin" or a file
        // left beside the clip would fail here.
        QCOMPARE(QDir(output.filePath("day 1")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({"beach.avi", "evening"}));
    }

    // A right click opens the rows' menu, whose "Details…" shows the error of a failed row
    // and the streams of a Ready or Completed one; a double click opens the file.
    void showsDetailsAndOpensFiles()
    {
        WindowUnderTest w;
        w.start();
        w.files().appendRow(probedRow("ready", clip));
        w.files().appendRow(probedRow("unsupported", media.filePath("missing.avi")));
        w.files().appendRow(probedRow("converting", clip));
        w.files().appendRow(probedRow("completed", clip));
        // Rows 2 and 3 are both started but only row 3 is finished below, so the four rows end up
        // Ready, Unsupported, converting and Completed, one for each menu expected.
        w.files().startRow(w.files().rows().at(2).id, media.filePath("out2.avi"));
        w.files().startRow(w.files().rows().at(3).id, media.filePath("out3.avi"));
        // A double click on a Completed row opens its output, not its source, so the output has to
        // exist. No conversion runs in this test; a copy of the clip serves.
        QVERIFY(QFile::copy(clip, media.filePath("out3.avi")));
        w.files().finishRow(w.files().rows().at(3).id, {RowState::Completed, QString()});
        // Row 3 was probed from the same clip as row 0, so this text is expected in the details of
        // both.
        const QString streams = w.files().rows().at(0).mediaInfo;

        QList<QStringList> menus;
        for (int row = 0; row < 4; ++row) {
            // The helper picks the named entry and gives back the menu's entries, with the
            // disabled ones in brackets. For the converting row "Details…" is disabled, so picking
            // it leaves no message among the calls.
            menus << w.pickFromRowMenu(row, QString::fromUtf8("Details…"));
            // visualRect answers in the coordinates of the viewport, so the double click is sent
            // there and not to the list itself.
            const QRect cell = w.list().visualRect(w.list().model()->index(row, 1));
            QTest::mouseDClick(w.list().viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        }

        // Only the converting row stays while the run goes on; Completed and Error rows may
        // be converted again, an Unsupported one may not.
        // A file that could not be examined has nothing to preview.
        const QStringList ready {"Details…", "Open", "Open Containing Folder", "Preview", "Apply Current Settings",
                                 "(Forget Own Settings)", "(Convert Again)", "Remove"};
        QStringList unsupported = ready;
        // Index 3 is "Preview", the one entry in which the Unsupported row differs from the Ready
        // one.
        unsupported[3] = "(Preview)";
        QCOMPARE(menus, (QList<QStringList> {ready, unsupported,
                                             {"(Details…)", "Open", "Open Containing Folder", "Preview",
                                              "(Apply Current Settings)", "(Forget Own Settings)", "(Convert Again)",
                                              "(Remove)"},
                                             {"Details…", "Open", "Open Containing Folder", "Preview",
                                              "Apply Current Settings", "(Forget Own Settings)", "Convert Again",
                                              "Remove"}}));
        // The calls come row by row, details before double click: two for the Ready row, two for
        // the Unsupported one, the source alone for the converting one, and two for the Completed
        // one, which opens "out3.avi".
        QCOMPARE(w.desktop.calls,
                 QStringList({"message Media File Information: " + streams, "open file " + clip,
                              "message Error Description: No such file: \"" + media.filePath("missing.avi") + "\".",
                              "message Open: \"" + media.filePath("missing.avi") + "\" is no longer there.",
                              "open file " + clip,
                              "message Media File Information: Converted to \"" + media.filePath("out3.avi")
                                  + "\"\n\n" + streams,
                              "open file " + media.filePath("out3.avi")}));
        // QFile::copy does not overwrite, so the copy is taken out of the shared folder again;
        // left there, it would make a later copy to that name fail.
        QVERIFY(QFile::remove(media.filePath("out3.avi")));
    }

    // "Open" and "Open Containing Folder" hand the file or its folder to the desktop, and
    // a file that no program opens is told.
    void opensTheFileOrItsFolder_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QStringList>("calls"); // "@" stands for the media folder

        QTest::newRow("open") << "Open" << true << QStringList {"open file @/clip.avi"};
        QTest::newRow("open containing folder") << "Open Containing Folder" << true << QStringList {"open file @"};
        QTest::newRow("no program opens it")
            << "Open" << false
            << QStringList {"open file @/clip.avi", "message Open: No program on this computer opens \"clip.avi\"."};
    }

    // The desktop records the attempt even when opensFiles is false, so a refused file gives two
    // calls: the attempt, then the message.
    void opensTheFileOrItsFolder()
    {
        QFETCH(QString, entry);
        QFETCH(bool, opens);
        QFETCH(QStringList, calls);

        WindowUnderTest w;
        w.start();
        w.desktop.opensFiles = opens;
        w.files().appendRow(probedRow("clip.avi", clip));
        w.pickFromRowMenu(0, entry);
        // The temporary folder has a new name in each run, so the table writes "@" and the path is
        // put in here: "open file @" becomes "open file" and the media folder.
        QCOMPARE(w.desktop.calls, calls.replaceInStrings("@", media.path()));
    }

    // The mouse takes another way in than the menu's "Open", but has to end in the same attempt
    // and the same message.
    void aDoubleClickOnAFileNoProgramOpensSaysSo()
    {
        WindowUnderTest w;
        w.start();
        w.desktop.opensFiles = false;
        w.files().appendRow(probedRow("clip.avi", clip));
        const QRect cell = w.list().visualRect(w.list().model()->index(0, 1));
        QTest::mouseDClick(w.list().viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QCOMPARE(w.desktop.calls, QStringList({"open file " + clip,
                                               "message Open: No program on this computer opens \"clip.avi\"."}));
    }

    // The row is there but not selected. The three actions are called directly, past any disabled
    // button or menu entry, so they have to do nothing by themselves.
    void detailsAndOpenNeedASelection()
    {
        WindowUnderTest w;
        w.start();
        w.files().appendRow(probedRow("ready", clip));
        QVERIFY(!w.actions().canShowDetails());
        QVERIFY(!w.actions().canOpen());
        w.actions().showRowDetails();
        w.actions().openRowFile();
        w.actions().openRowFolder();
        QCOMPARE(w.desktop.calls, QStringList());
    }

    // A converting row without progress for a while says since when, and that it is left running.
    void aStalledRowSaysSinceWhen()
    {
        WindowUnderTest w;
        w.start();
        w.files().appendRow(probedRow("converting", clip));
        w.files().startRow(w.files().rows().at(0).id, media.filePath("out.avi"));
        w.list().setRowSelected(0, true);
        w.actions().showRowDetails();
        QCOMPARE(w.desktop.calls, QStringList());

        // The request above met a converting row that was not stalled and showed nothing. Marking
        // the row is the one change before the same request gives a message.
        w.files().markStalled(w.files().rows().at(0).id);
        w.actions().showRowDetails();
        // The time is read from the row and not from the clock, so the expected text agrees with
        // the message however long the test takes.
        const QString since = w.files().rows().at(0).progressAt.toString("HH:mm:ss");
        QCOMPARE(w.desktop.calls, QStringList({"message Conversion Stalled: No progress since " + since
                                               + ": ffmpeg may be stopped or hung. It is left running; Cancel "
                                                 "ends the conversion."}));
    }

    // Several rows are selected as in a file manager, and Remove, Up and Down act on them
    // all; the buttons are enabled exactly while they can act.
    void actsOnSeveralRows_data()
    {
        // "buttons" is the state before the click, with disabled buttons in brackets; "order" and
        // "selectedAfter" are what the click leaves. QFETCH needs the exact type of the column, so
        // the modifiers are stored as int and turned back in the test.
        QTest::addColumn<QList<int>>("running");
        QTest::addColumn<QList<int>>("selected"); // clicked in this order, the later ones with the modifier
        QTest::addColumn<int>("modifier");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QList<int>>("selectedAfter");

        const QList<int> none;
        const QStringList all {"r0", "r1", "r2", "r3", "r4"};
        const int ctrl = int(Qt::ControlModifier);
        const int shift = int(Qt::ShiftModifier);
        // Where the button to click is in brackets, the row expects the order and the selection to
        // stay as they were.
        QTest::newRow("nothing selected") << none << none << ctrl << QStringList {"(Remove)", "(Up)", "(Down)"}
                                          << removeButton << all << none;
        QTest::newRow("remove two apart") << none << QList<int> {1, 3} << ctrl
                                          << QStringList {"Remove", "Up", "Down"} << removeButton
                                          << QStringList {"r0", "r2", "r4"} << none;
        // A click on 1 and a shift click on 3 select 1, 2 and 3. The block moves down by one, r4
        // comes to lie above it, and the selection follows to 2, 3 and 4.
        QTest::newRow("a block down") << none << QList<int> {1, 3} << shift << QStringList {"Remove", "Up", "Down"}
                                      << downButton << QStringList {"r0", "r4", "r1", "r2", "r3"}
                                      << QList<int> {2, 3, 4};
        // Rows that do not touch move by one place each: r2 passes r1 and r4 passes r3. Down is
        // disabled because r4 is already at the bottom.
        QTest::newRow("two apart up") << none << QList<int> {2, 4} << ctrl << QStringList {"Remove", "Up", "(Down)"}
                                      << upButton << QStringList {"r0", "r2", "r1", "r4", "r3"} << QList<int> {1, 3};
        // One selected row at the edge holds back the whole move: r2 has room above it but stays
        // too, so the selected rows keep their distance.
        QTest::newRow("the top cannot go up") << none << QList<int> {0, 2} << ctrl
                                              << QStringList {"Remove", "(Up)", "Down"} << upButton << all
                                              << QList<int> {0, 2};
        QTest::newRow("the bottom cannot go down") << none << QList<int> {3, 4} << shift
                                                   << QStringList {"Remove", "Up", "(Down)"} << downButton << all
                                                   << QList<int> {3, 4};
        QTest::newRow("a converting row does nothing") << QList<int> {1} << QList<int> {1} << ctrl
                                                       << QStringList {"(Remove)", "(Up)", "(Down)"} << removeButton
                                                       << all << QList<int> {1};
        // Remove skips the converting row and takes r3 alone, leaving r1 selected. A move takes
        // the selected rows together, so the converting one among them disables Up and Down.
        QTest::newRow("beside a converting row, only what can go")
            << QList<int> {1} << QList<int> {1, 3} << ctrl << QStringList {"Remove", "(Up)", "(Down)"} << removeButton
            << QStringList {"r0", "r1", "r2", "r4"} << QList<int> {1};
        // Here the converting row is the neighbour and is not selected: r2 may not pass r1, but
        // may change places with r3.
        QTest::newRow("not past a converting row") << QList<int> {1} << QList<int> {2} << ctrl
                                                   << QStringList {"Remove", "(Up)", "Down"} << downButton
                                                   << QStringList {"r0", "r1", "r3", "r2", "r4"} << QList<int> {3};
    }

    // Rows are started before the selection is made, so the button states checked before the click
    // already take the converting rows into account.
    void actsOnSeveralRows()
    {
        QFETCH(QList<int>, running);
        QFETCH(QList<int>, selected);
        QFETCH(int, modifier);
        QFETCH(QStringList, buttons);
        QFETCH(int, button);
        QFETCH(QStringList, order);
        QFETCH(QList<int>, selectedAfter);

        WindowUnderTest w;
        w.start();
        addFiveRows(w);
        for (int row : running)
            w.files().startRow(w.files().rows().at(row).id, media.filePath(QStringLiteral("out%1.avi").arg(row)));
        // The first click has no modifier and so begins a new selection; the later ones extend it
        // with Ctrl or Shift.
        for (qsizetype i = 0; i < selected.size(); ++i)
            w.clickRow(selected[i], i == 0 ? Qt::NoModifier : Qt::KeyboardModifiers(modifier));
        QCOMPARE(w.buttonStates({removeButton, upButton, downButton}), buttons);

        w.click(button);

        QStringList names;
        for (int row = 0; row < w.files().rows().count(); ++row)
            names << w.files().rows().at(row).displayName;
        QCOMPARE(names, order);
        QCOMPARE(w.list().selectedRows(), selectedAfter);
        // Removing and moving ask nothing and report nothing, not even when the button could not
        // act.
        QVERIFY(w.desktop.calls.isEmpty());
    }

    // "Remove" in the rows' menu removes every selected row that may go.
    void removesFromTheMenu()
    {
        // The menu is opened on row 2, which is part of the selection. The selection has to
        // survive the right click, or r0 would stay behind.
        WindowUnderTest w;
        w.start();
        addFiveRows(w);
        w.clickRow(0);
        w.clickRow(2, Qt::ControlModifier);
        w.pickFromRowMenu(2, "Remove");
        QStringList names;
        for (int row = 0; row < w.files().rows().count(); ++row)
            names << w.files().rows().at(row).displayName;
        QCOMPARE(names, QStringList({"r1", "r3", "r4"}));
    }

    void removesAndMovesOnlyWhatIsAllowed_data()
    {
        // With one row selected at most, -1 stands for no selection, both before the click and
        // after it. A removed row leaves nothing selected, while a moved or refused one stays
        // selected.
        QTest::addColumn<QList<int>>("running");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("selectedAfter");

        const QStringList all {"r0", "r1", "r2", "r3", "r4"};
        const QList<int> none;
        QTest::newRow("remove without selection") << none << -1 << removeButton << all << -1;
        QTest::newRow("remove a waiting row") << none << 2 << removeButton
                                              << QStringList {"r0", "r1", "r3", "r4"} << -1;
        QTest::newRow("remove a running row") << QList<int> {2} << 2 << removeButton << all << 2;
        // Rows are known by id: one in front of a converting row may go.
        QTest::newRow("remove in front of a running row") << QList<int> {2} << 1 << removeButton
                                                          << QStringList {"r0", "r2", "r3", "r4"} << -1;
        QTest::newRow("remove behind a running row") << QList<int> {2} << 3 << removeButton
                                                          << QStringList {"r0", "r1", "r2", "r4"} << -1;
        // Remove All needs no selection and spares the converting row, so r2 is left alone in the
        // list.
        QTest::newRow("remove all during a run") << QList<int> {2} << -1 << removeAllButton << QStringList {"r2"}
                                                 << -1;
        QTest::newRow("remove all") << none << -1 << removeAllButton << QStringList {} << -1;
        QTest::newRow("up from the top") << none << 0 << upButton << all << 0;
        QTest::newRow("up") << none << 2 << upButton << QStringList {"r0", "r2", "r1", "r3", "r4"} << 1;
        QTest::newRow("down from the bottom") << none << 4 << downButton << all << 4;
        QTest::newRow("down") << none << 1 << downButton << QStringList {"r0", "r2", "r1", "r3", "r4"} << 2;
        // The row above is converting, so r3 may not change places with it, though r3 itself is
        // free to move.
        QTest::newRow("up past a running row") << QList<int> {2} << 3 << upButton << all << 3;
        QTest::newRow("down with a running row") << QList<int> {2} << 2 << downButton << all << 2;
        QTest::newRow("moves during a run away from running rows")
            << QList<int> {0} << 3 << downButton << QStringList {"r0", "r1", "r2", "r4", "r3"} << 4;
    }

    // Beyond the order, this checks that a row keeps its whole content: each is described before
    // the click, then looked up by name and compared at its new place.
    void removesAndMovesOnlyWhatIsAllowed()
    {
        QFETCH(QList<int>, running);
        QFETCH(int, selected);
        QFETCH(int, button);
        QFETCH(QStringList, order);
        QFETCH(int, selectedAfter);

        WindowUnderTest w;
        w.start();
        addFiveRows(w);
        // Each row as the user and the engine know it, to follow it wherever it goes.
        QMap<QString, QString> rowByName;
        for (int row : running)
            w.files().startRow(w.files().rows().at(row).id, media.filePath(QStringLiteral("out%1.avi").arg(row)));
        // Joins what the list shows with the fields behind it, so one comparison covers both. It
        // reads the window at the time of the call and gives the present content of that place.
        const auto describe = [&](int row) {
            const ConversionRow &r = w.files().rows().at(row);
            return QStringList {w.shownRows().at(row), r.inputPath, r.outputPath, r.errorText, r.mediaInfo,
                                QString::number(qint32(r.rowState)), QString::number(r.durationSeconds)}
                .join(u'\n');
        };
        // Taken after the rows are started, because starting one sets its output path and state,
        // and before the click, whose effect is to be judged.
        for (int row = 0; row < 5; ++row)
            rowByName.insert(QStringLiteral("r%1").arg(row), describe(row));
        if (selected >= 0)
            w.list().setRowSelected(selected, true);

        w.click(button);

        // The count is compared first: on a mismatch the test ends here, and the loop below does
        // not ask for rows that are not there.
        QCOMPARE(w.files().rows().count(), order.size());
        for (int row = 0; row < order.size(); ++row)
            QCOMPARE(describe(row), rowByName.value(order[row]));
        QCOMPARE(w.list().selectedRow(), selectedAfter);
        QVERIFY(w.desktop.calls.isEmpty());
    }
};

// The tests click real widgets, so they need the application object that this main creates. The
// class is declared in a .cpp file, so its moc code has to be included after it.
QTEST_MAIN(FileListActionsTest)
#include "tst_file_list_actions.moc"
