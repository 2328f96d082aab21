// README's picture is made again by a script that starts the program on a virtual
// display of its own, starts a run and takes the window's picture: the script works.

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

class WindowPictureTest : public QObject
{
    Q_OBJECT

private slots:
    void makesThePictureOfTheWindowDuringARun()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString picture = folder.filePath("window.png");

        QProcess script;
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start("python3", {WINDOW_PICTURE_SCRIPT, "--program", TAVRINMC_PROGRAM, "--output", picture});
        QVERIFY(script.waitForFinished(300000));
        const QString said = QString::fromUtf8(script.readAll());
        QVERIFY2(script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0, qPrintable(said));

        const QImage window(picture);
        QVERIFY2(!window.isNull(), qPrintable(said));
        // The whole window, at least its layout's size.
        QVERIFY2(window.width() >= 600 && window.height() >= 500,
                 qPrintable(QStringLiteral("%1x%2").arg(window.width()).arg(window.height())));
        // Controls, texts and bars, not an empty screen.
        QSet<QRgb> colours;
        for (int y = 0; y < window.height(); y += 3) {
            for (int x = 0; x < window.width(); x += 3)
                colours.insert(window.pixel(x, y));
        }
        QVERIFY2(colours.size() > 50, qPrintable(QString::number(colours.size())));
    }
};

QTEST_GUILESS_MAIN(WindowPictureTest)
#include "tst_window_picture.moc"
