// The real program on a real X display (the test runs under xvfb-run): it shows its
// window, closes on the window manager's close request and leaves its configuration.

#include "XDisplay.h"

#include "settings/ConfigurationFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray windowTitle = "Tavrin Media Converter v1.1";

// Stands in for the desktop's opener, so that a home page shown after exit stays on paper.
void installOpenerStandIn(const QString &folder)
{
    const QString path = folder + "/xdg-open";
    QFile opener(path);
    QVERIFY(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/opened\"\n");
    opener.close();
    QVERIFY(opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

} // namespace

class EndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void closesOnRequestAndLeavesItsConfiguration()
    {
        XDisplay display;
        QVERIFY2(display.isOpen(), "no X display; run the test under xvfb-run");

        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath("config"));
        QVERIFY(QDir(home.path()).mkpath("bin"));
        installOpenerStandIn(home.filePath("bin"));

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("PATH", home.filePath("bin") + ':' + environment.value("PATH"));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(TAVRINMC_PROGRAM, QStringList());
        QVERIFY(program.waitForStarted());

        std::optional<xcb_window_t> window;
        QTRY_VERIFY_WITH_TIMEOUT((window = display.findMappedWindow(windowTitle)).has_value(), 30000);
        QCOMPARE(program.state(), QProcess::Running);

        // A fixed size: the window asks for exactly the size it has.
        const QSize size = display.size(*window);
        QVERIFY(size.width() > 300 && size.height() > 300);
        const auto limits = display.sizeLimits(*window);
        QVERIFY(limits.has_value());
        QCOMPARE(limits->first, size);
        QCOMPARE(limits->second, size);

        display.requestClose(*window);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        QFile configuration(home.filePath("config/TavrinMC/tmc.cfg"));
        QVERIFY(configuration.open(QIODevice::ReadOnly));
        const QByteArray bytes = configuration.readAll();
        QCOMPARE(bytes.size(), configurationFileSize);
        QVERIFY(decodeConfiguration(bytes) == Configuration());
    }
};

QTEST_GUILESS_MAIN(EndToEndTest)
#include "tst_end_to_end.moc"
