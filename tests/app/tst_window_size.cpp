// The main window on a large screen: it can be resized and maximised, the file list takes
// the room while the option panel keeps its layout, its size is kept for the next start,
// and the list's columns fit their texts at the default font.

#include "TestSupport.h"
#include "WindowUnderTest.h"

#include "app/ControlIds.h"
#include "list/ConversionList.h"
#include "platform/ProfileStore.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace ControlId;

namespace {

// A control of the window by its id, or by its text when it has none.
QWidget *controlCalled(const QWidget &window, const QString &name)
{
    // A name such as "File List" leaves isId false and goes on to the search by text. A caption
    // made only of digits would be taken for an id.
    bool isId = false;
    const int id = name.toInt(&isId);
    if (isId)
        return findControl<QWidget>(window, id);
    // Only direct children are searched, and the first one that matches is returned, so a text
    // asked for here should occur once in the window.
    for (QWidget *child : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // A group box keeps its caption in "title", other controls in "text". A child without that
        // property gives an invalid QVariant, whose text is empty and matches no real caption.
        const QVariant text = child->property(child->inherits("QGroupBox") ? "title" : "text");
        if (text.toString() == name)
            return child;
    }
    return nullptr;
}

// Has to run before start() for the window to open by these values; both tests that use it do so.
// The QSettings object goes at the end of the function and writes its pending values then.
void keepInProfileStore(const QSize &size, bool maximised)
{
    const std::unique_ptr<QSettings> store = openProfileStore();
    store->setValue("MainWindow/Size", size);
    store->setValue("MainWindow/Maximized", maximised);
}

} // namespace

// Sizes are measured against the window's own size before a test changes it, so the layout's size
// in pixels is not written down anywhere here and may change freely.
class WindowSizeTest : public QObject
{
    Q_OBJECT

private slots:
    void canBeResizedAndMaximisedButNotMadeSmaller()
    {
        WindowUnderTest w;
        w.start();
        CTavrinMCDlg &window = w.window();
        const QSize layout = window.size();
        QCOMPARE(window.minimumSize(), layout);
        // QWIDGETSIZE_MAX is Qt's value for no upper limit, so a window given a fixed size fails
        // here.
        QCOMPARE(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QVERIFY(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));

        // Qt bounds resize() by the minimum size, so asking for 100 pixels less each way has to
        // leave the window as it was.
        window.resize(layout - QSize(100, 100));
        QCOMPARE(window.size(), layout);
        window.showMaximized();
        QTRY_VERIFY(window.isMaximized());
        // Maximising may take effect only after events from the window system, hence the waiting.
        // The frame with its title bar and borders is compared, because it is the frame that fills
        // the available area.
        QTRY_COMPARE(window.frameGeometry().size(), window.screen()->availableSize());
    }

    // The four flags say what follows the extra size. The list (false, false, true, true) keeps
    // its top left corner and takes all the extra width and height; "Up" (true, true, false,
    // false) keeps its size and its distance from the bottom right corner.
    void theListTakesTheRoomOfALargerWindow_data()
    {
        QTest::addColumn<QString>("control");
        // How the control follows the window's extra width and height.
        QTest::addColumn<bool>("movesRight");
        QTest::addColumn<bool>("movesDown");
        QTest::addColumn<bool>("growsWider");
        QTest::addColumn<bool>("growsTaller");

        // The id goes in as decimal text, which controlCalled() turns back into a number; the name
        // is only the row's label. The return type is written out because QTestData cannot be
        // copied, and the caller streams the flags into the reference.
        const auto row = [](int id, const char *name) -> QTestData & { return QTest::newRow(name) << QString::number(id); };
        row(ControlId::conversionList, "the list") << false << false << true << true;
        QTest::newRow("its group box") << "File List" << false << false << true << true;
        for (const auto &[id, name] : {std::pair {addFilesButton, "Add Files"}, {removeButton, "Remove"},
                                       {removeAllButton, "Remove All"}, {webLink, "web link"}})
            row(id, name) << false << true << false << false;
        QTest::newRow("maker notice") << "Copyright (C) 2026 Tavrin" << false << true << false << false;
        for (const auto &[id, name] : {std::pair {upButton, "Up"}, {downButton, "Down"},
                                       {conversionButton, "Conversion"}, {settingsButton, "Settings"}})
            row(id, name) << true << true << false << false;
        row(outputFolderBox, "output folder") << false << false << true << false;
        row(browseButton, "Browse...") << true << false << false << false;
        // The option panel keeps its layout.
        for (const auto &[id, name] : {std::pair {formatList, "Media Format"}, {frameSizeBox, "Width x Height"},
                                       {audioBitrateBox, "audio bitrate"}, {showAllBox, "Show all"},
                                       {bannerPicture, "banner"}})
            row(id, name) << false << false << false << false;
        for (const char *text : {"Conversion Options", "Video", "Audio", "Select the path for saving:"})
            QTest::newRow(text) << text << false << false << false << false;
    }

    void theListTakesTheRoomOfALargerWindow()
    {
        QFETCH(QString, control);
        QFETCH(bool, movesRight);
        QFETCH(bool, movesDown);
        QFETCH(bool, growsWider);
        QFETCH(bool, growsTaller);

        WindowUnderTest w;
        w.start();
        const QWidget *widget = controlCalled(w.window(), control);
        QVERIFY(widget != nullptr);
        const QRect before = widget->geometry();
        // Width and height differ so that a control following the wrong direction shows: it would
        // move by 240 where 180 is expected.
        const QSize extra(240, 180);

        w.window().resize(w.window().size() + extra);

        // Read straight after resize() without waiting, so the window has to place its controls
        // while it handles the resize.
        const QRect after = widget->geometry();
        QCOMPARE(after.x() - before.x(), movesRight ? extra.width() : 0);
        QCOMPARE(after.y() - before.y(), movesDown ? extra.height() : 0);
        QCOMPARE(after.width() - before.width(), growsWider ? extra.width() : 0);
        QCOMPARE(after.height() - before.height(), growsTaller ? extra.height() : 0);
        QVERIFY(w.window().rect().contains(after));
    }

    // In a wider window the file names get the room; the other columns keep their widths,
    // and the names get no narrower than at first when the window shrinks again.
    void theNamesTakeTheRoomOfAWiderWindow()
    {
        WindowUnderTest w;
        w.start();
        CTavrinMCDlg &window = w.window();
        const QHeaderView &header = *w.list().horizontalHeader();
        // Collects the widths by column number, so first() is column 0, the one that should grow,
        // and mid(1) holds all the others.
        const auto widths = [&header] {
            QList<int> sizes;
            for (int column = 0; column < listColumnCount; ++column)
                sizes << header.sectionSize(column);
            return sizes;
        };
        const QSize layout = window.size();
        const QList<int> before = widths();
        // The columns fill the list.
        QCOMPARE(header.length(), w.list().viewport()->width());

        window.resize(layout + QSize(700, 0));
        // Column 0 has to take all 700 pixels; if it shared them with another column, this or the
        // next check would fail.
        QTRY_COMPARE(widths().first(), before.first() + 700);
        QCOMPARE(widths().mid(1), before.mid(1));

        window.resize(layout);
        // Going back to the layout's size has to undo the growth exactly, in every column.
        QTRY_COMPARE(widths(), before);
    }

    void opensAtTheSizeItWasClosedWith_data()
    {
        // Sizes beyond the layout's size; none kept when invalid.
        QTest::addColumn<QSize>("kept");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<QSize>("opened");

        QTest::newRow("first start: the layout's size") << QSize() << false << QSize(0, 0);
        // Both sizes are added to the layout's size by the test: the layout plus 150 by 10 is
        // kept, and the window has to open at just that.
        QTest::newRow("larger") << QSize(150, 10) << false << QSize(150, 10);
        QTest::newRow("smaller than the layout") << QSize(-100, -50) << false << QSize(0, 0);
        QTest::newRow("maximised") << QSize(20, 10) << true << QSize(20, 10);
    }

    void opensAtTheSizeItWasClosedWith()
    {
        QFETCH(QSize, kept);
        QFETCH(bool, maximised);
        QFETCH(QSize, opened);

        WindowUnderTest w;
        CTavrinMCDlg &window = w.window();
        // Both sizes are taken before start(), after which the window may already have the kept
        // size.
        const QSize layout = window.size();
        const QSize listInLayout = w.list().size();
        if (kept.isValid() || maximised)
            keepInProfileStore(layout + kept, maximised);
        w.start();

        QCOMPARE(window.isMaximized(), maximised);
        if (!maximised) {
            QCOMPARE(window.size(), layout + opened);
            // The list takes all the extra room, so its size shows that the controls were placed
            // for the size the window opened at.
            QCOMPARE(w.list().size(), listInLayout + opened);
        } else {
            // A maximised window's own size is that of the screen; the kept size is the one it
            // goes back to, which normalGeometry() holds.
            QCOMPARE(window.normalGeometry().size(), layout + opened);
        }

        // Closed at another size, it opens at that one next time.
        window.showNormal();
        // The window leaves the maximised state first, so that this size is its normal one and the
        // flag read back below is false, even in the row that started maximised.
        window.resize(layout + QSize(60, 8));
        window.close();
        QCOMPARE(w.desktop.calls.last(), QString("exit 0"));
        // A store opened anew after the close shows what the window wrote for its next start.
        const std::unique_ptr<QSettings> store = openProfileStore();
        QCOMPARE(store->value("MainWindow/Size").toSize(), layout + QSize(60, 8));
        QCOMPARE(store->value("MainWindow/Maximized").toBool(), false);
    }

    void opensNoLargerThanItsScreen()
    {
        WindowUnderTest w;
        // 20000 pixels each way stands for a size kept on a larger screen. The test needs a screen
        // smaller than that in both directions.
        keepInProfileStore(QSize(20000, 20000), false);
        w.start();
        QCOMPARE(w.window().size(), w.window().screen()->availableSize());
    }

    // At the default font every column shows its whole texts and its heading; the user
    // can still make each one wider or narrower.
    void everyColumnFitsItsTexts()
    {
        QTemporaryDir media;
        const QString clip = makeTestClip(media.path(), "clip.avi", 2);
        QVERIFY(!clip.isEmpty());
        WindowUnderTest w;
        w.start();
        ConversionList &files = w.files();
        appendProbed(files, {clip});
        QCOMPARE(files.rows().at(0).durationText, QString("00:00:02"));

        // A row with long texts in the size columns. The ull makes the product 64 bits wide: 9999
        // * 1024 * 1024 is 10484711424, more than 32 bits hold.
        ConversionRow large;
        large.sizeBytes = 9999ull * 1024 * 1024;
        large.newSizeKilobytes = 9999 * 1024;
        large.rowState = RowState::Failed;
        large.unsupported = true;
        files.appendRow(large);
        ConversionRow converting;
        converting.rowState = RowState::Converting;
        // 100 hours is 360000 seconds. With this pace the remaining time reads "99:59:59", and the
        // check after appendRow() makes sure of that text before any width is measured. Row 2 is
        // this one, after the clip and the large row.
        converting.durationSeconds = 100 * 3600;
        converting.percent = 100;
        converting.pace.add(PaceSample {1, 1});
        files.appendRow(converting);
        QCOMPARE(files.index(2, statusColumn).data(ConversionList::remainingTimeRole).toString(), QString("99:59:59"));

        ListControl &list = w.list();
        QHeaderView &header = *list.horizontalHeader();
        // Stands in for the option the list would hand its delegate when drawing. The widget goes
        // with it so that the delegate can use the list's own style.
        QStyleOptionViewItem option;
        option.initFrom(&list);
        option.widget = &list;
        for (int column = 0; column < listColumnCount; ++column) {
            const int width = header.sectionSize(column);
            // Interactive leaves the width to the user's dragging; the Stretch and
            // ResizeToContents modes would not.
            QCOMPARE(header.sectionResizeMode(column), QHeaderView::Interactive);
            QVERIFY2(header.sectionSizeHint(column) <= width, qPrintable(QString::number(column)));
            // File names are as long as they are.
            for (int row = 0; column != fileNameColumn && row < files.rowCount(); ++row) {
                const QModelIndex cell = files.index(row, column);
                const int needed = list.itemDelegate()->sizeHint(option, cell).width();
                // The cell as drawn, without the grid line.
                const int shown = list.visualRect(cell).width();
                QVERIFY2(needed <= shown, qPrintable(QStringLiteral("%1: %2 wide in %3").arg(cell.data().toString()).arg(needed).arg(shown)));
            }
        }
    }
};

// QTEST_MAIN makes a QApplication, which widgets need before the first of them is made.
QTEST_MAIN(WindowSizeTest)
#include "tst_window_size.moc"
