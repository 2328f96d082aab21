/*
 * Checks that QtDesktop::showMessage() shows a modal message box with the given owner, caption,
 * text and icon and a single OK button. The call returns only after the box is closed, so a timer
 * callback reads the box into local variables and dismisses it, and the comparisons follow.
 */
#include "platform/QtDesktop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

// Lets the enumeration be stored in a test data column.
Q_DECLARE_METATYPE(Desktop::MessageIcon)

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
        // Starts at a value that neither row expects, so an icon that was never read cannot pass.
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        QStringList buttons;
        const QWidget *seenOwner = nullptr;
        // Must be set up before showMessage(), which blocks: the timer fires inside the box's own
        // event loop.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            caption = box->windowTitle();
            text = box->text();
            seenIcon = box->icon();
            seenOwner = box->parentWidget();
            for (const QAbstractButton *button : box->buttons())
                buttons << button->text();
            // Return presses the default button and so ends the modal loop; without it
            // showMessage() would wait for a user.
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
};

QTEST_MAIN(QtDesktopTest)
#include "tst_qt_desktop.moc"
