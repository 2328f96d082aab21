// The file list of the real window: files added through the dialog or dropped, probed
// with the real ffmpeg; rows removed, moved, inspected and opened with the buttons and
// the mouse.

#include "TestSupport.h"
#include "WindowUnderTest.h"

#include "app/ControlIds.h"
#include "engine/JobScheduler.h"
#include "list/MediaProbe.h"
#include "list/ProbeQueue.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

using namespace ControlId;

namespace {

void dropOn(QWidget *target, const QList<QUrl> &urls)
{
    QMimeData data;
    data.setUrls(urls);
    const QPoint position = target->rect().center();
    QDragEnterEvent enter(position, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(position, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

} // namespace

class FileListActionsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir media;
    QString clip;

    // The five rows of the move and remove table: r2 names a file that is not there.
    void addFiveRows(WindowUnderTest &w)
    {
        for (int i = 0; i < 5; ++i)
            w.files().appendRow(probedRow(QStringLiteral("r%1").arg(i), i == 2 ? media.filePath("missing.avi") : clip));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(media.isValid());
        clip = makeTestClip(media.path(), "clip.avi", 2);
        QVERIFY(!clip.isEmpty());
    }

    void addsChosenFilesInTheirOrder()
    {
        WindowUnderTest w;
        w.start();
        QVERIFY(QDir(media.path()).mkpath("a folder.avi"));
        w.desktop.filesToChoose = {clip, media.filePath("missing.avi"), media.filePath("a folder.avi")};
        w.click(addFilesButton);

        QCOMPARE(w.desktop.calls, QStringList({"choose files Add Media File(s) to Convert..."}));
        QTRY_COMPARE(w.shownRows(), QStringList({"clip.avi|00:00:02|0 MB||Ready",
                                                 "missing.avi||0 MB||Unsupported",
                                                 "a folder.avi||0 MB||Unsupported"}));
        QCOMPARE(w.files().rows().at(0).inputPath, clip);
    }

    void aCancelledDialogAddsNothing()
    {
        WindowUnderTest w;
        w.start();
        w.click(addFilesButton);
        QCOMPARE(w.files().rows().count(), 0);
    }

    void addsDroppedFiles()
    {
        WindowUnderTest w;
        w.start();
        dropOn(&w.window(), {QUrl::fromLocalFile(clip), QUrl("https://tavrin.example/clip.avi"),
                             QUrl::fromLocalFile(media.filePath("missing.avi"))});
        QTRY_COMPARE(w.shownRows(), QStringList({"clip.avi|00:00:02|0 MB||Ready", "missing.avi||0 MB||Unsupported"}));
    }

    // A folder dropped or chosen brings the media files of its tree, which convert into
    // the same tree below the output folder.
    void aFolderConvertsIntoAMirroredTree_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::newRow("dropped") << true;
        QTest::newRow("chosen with Add Folder") << false;
    }

    void aFolderConvertsIntoAMirroredTree()
    {
        QFETCH(bool, dropped);
        QTemporaryDir tree;
        QTemporaryDir output;
        const QString root = tree.filePath("Holiday");
        for (const QString &name : {QString("day 1/beach.avi"), QString("day 1/evening/dinner.avi"),
                                    QString("clip.avi"), QString(".hidden.avi")}) {
            QVERIFY(QDir().mkpath(QFileInfo(root + '/' + name).path()));
            QVERIFY(QFile::copy(clip, root + '/' + name));
        }
        // No media: bytes ffmpeg finds no format in.
        QFile noMedia(root + "/day 1/data.bin");
        QVERIFY(noMedia.open(QIODevice::WriteOnly));
        for (int i = 0; i < 5000; ++i)
            noMedia.putChar(char(i * 7919 % 251));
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
        QTRY_COMPARE_WITH_TIMEOUT(w.window().probeQueue().pendingCount(), 0, 30000);
        QStringList names;
        for (const QString &row : w.shownRows())
            names << row.section(u'|', 0, 0) + '|' + row.section(u'|', 4, 4);
        QCOMPARE(names, QStringList({"clip.avi|Ready", "day 1/beach.avi|Ready", "day 1/evening/dinner.avi|Ready"}));

        w.click(conversionButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w.window().scheduler().isRunActive(), 60000);
        for (const QString &converted : {QString("clip.avi"), QString("day 1/beach.avi"),
                                         QString("day 1/evening/dinner.avi")})
            QVERIFY2(!probeMedia(output.filePath(converted)).durationText.isEmpty(), qPrintable(converted));
        QCOMPARE(QDir(output.filePath("day 1")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({"beach.avi", "evening"}));
    }

    void showsDetailsAndOpensFiles()
    {
        WindowUnderTest w;
        w.start();
        w.files().appendRow(probedRow("ready", clip));
        w.files().appendRow(probedRow("unsupported", media.filePath("missing.avi")));
        w.files().appendRow(probedRow("converting", clip));
        w.files().appendRow(probedRow("completed", clip));
        w.files().startRow(w.files().rows().at(2).id, media.filePath("out2.avi"));
        w.files().startRow(w.files().rows().at(3).id, media.filePath("out3.avi"));
        w.files().finishRow(w.files().rows().at(3).id, {RowState::Completed, QString()});
        const QString streams = w.files().rows().at(0).mediaInfo;

        const auto rightClickAndDoubleClick = [&](int row) {
            w.list().setRowSelected(row, true);
            const QRect cell = w.list().visualRect(w.list().model()->index(row, 1));
            QTest::mouseClick(w.list().viewport(), Qt::RightButton, Qt::NoModifier, cell.center());
            QTest::mouseDClick(w.list().viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        };
        for (int row = 0; row < 4; ++row)
            rightClickAndDoubleClick(row);

        QCOMPARE(w.desktop.calls,
                 QStringList({"message Media File Information: " + streams, "open file " + clip,
                              "message Error Description: Unsupported media format.",
                              "open file " + media.filePath("missing.avi"), "open file " + clip,
                              "message Media File Information: Converted to \"" + media.filePath("out3.avi")
                                  + "\"\n\n" + streams,
                              "open file " + media.filePath("out3.avi")}));
    }

    void detailsAndOpenNeedASelection()
    {
        WindowUnderTest w;
        w.start();
        w.files().appendRow(probedRow("ready", clip));
        w.actions().showRowDetails();
        w.actions().openRowFile();
        QCOMPARE(w.desktop.calls, QStringList());
    }

    void removesAndMovesOnlyWhatIsAllowed_data()
    {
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
        QTest::newRow("remove all during a run") << QList<int> {2} << -1 << removeAllButton << QStringList {"r2"}
                                                 << -1;
        QTest::newRow("remove all") << none << -1 << removeAllButton << QStringList {} << -1;
        QTest::newRow("up from the top") << none << 0 << upButton << all << 0;
        QTest::newRow("up") << none << 2 << upButton << QStringList {"r0", "r2", "r1", "r3", "r4"} << 1;
        QTest::newRow("down from the bottom") << none << 4 << downButton << all << 4;
        QTest::newRow("down") << none << 1 << downButton << QStringList {"r0", "r2", "r1", "r3", "r4"} << 2;
        QTest::newRow("up past a running row") << QList<int> {2} << 3 << upButton << all << 3;
        QTest::newRow("down with a running row") << QList<int> {2} << 2 << downButton << all << 2;
        QTest::newRow("moves during a run away from running rows")
            << QList<int> {0} << 3 << downButton << QStringList {"r0", "r1", "r2", "r4", "r3"} << 4;
    }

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
        const auto describe = [&](int row) {
            const ConversionRow &r = w.files().rows().at(row);
            return QStringList {w.shownRows().at(row), r.inputPath, r.outputPath, r.errorText, r.mediaInfo,
                                QString::number(qint32(r.rowState)), QString::number(r.durationSeconds)}
                .join(u'\n');
        };
        for (int row = 0; row < 5; ++row)
            rowByName.insert(QStringLiteral("r%1").arg(row), describe(row));
        if (selected >= 0)
            w.list().setRowSelected(selected, true);

        w.click(button);

        QCOMPARE(w.files().rows().count(), order.size());
        for (int row = 0; row < order.size(); ++row)
            QCOMPARE(describe(row), rowByName.value(order[row]));
        QCOMPARE(w.list().selectedRow(), selectedAfter);
        QVERIFY(w.desktop.calls.isEmpty());
    }
};

QTEST_MAIN(FileListActionsTest)
#include "tst_file_list_actions.moc"
