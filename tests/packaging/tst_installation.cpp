// The program installed as a Linux program is: the files of `cmake --install` in a
// temporary prefix, checked by the desktop's own validators, the "Open With" entry run as
// a file manager runs it, and the Debian package with its contents and dependencies.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An exit code of -1 with no output marks a program that could not start, crashed or ran out of
// time. run() returns the struct untouched then, so a check for 0 fails without a case of its own.
struct Run
{
    int exitCode = -1;
    QByteArray output; // standard output and standard error
};

Run run(const QString &program, const QStringList &arguments, const QString &workingFolder = QString(),
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(environment);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    // The limit is two minutes. After a crash exitCode() has no meaning, so exitStatus() is asked
    // first; a program still running at the limit is killed when the QProcess is destroyed.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAll()};
}

// The value of a key in the [Desktop Entry] group.
QString desktopEntryValue(const QString &path, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        // The equals sign is part of the match: "Name" passes over "Name[de]=" and takes
        // "Name=...", returning what follows its first five characters. The first match from the
        // top wins; a missing key gives a null string, as an unreadable file does.
        if (line.startsWith(key + u'='))
            return line.sliced(key.size() + 1);
    }
    return {};
}

// Paths are relative to the prefix. Two tests read this list, one below the temporary prefix and
// one below ./usr/ in the package, so an entry added here is demanded of both.
const QStringList installedFiles {
    "bin/tavrinmc",
    "bin/tavrinmc-menuext",
    "bin/tavrinmc-cli",
    "share/applications/tavrinmc.desktop",
    "share/metainfo/example.tavrin.tavrinmc.metainfo.xml",
    "share/man/man1/tavrinmc.1",
    "share/man/man1/tavrinmc-cli.1",
    "share/icons/hicolor/16x16/apps/tavrinmc.png",
    "share/icons/hicolor/24x24/apps/tavrinmc.png",
    "share/icons/hicolor/32x32/apps/tavrinmc.png",
    "share/icons/hicolor/48x48/apps/tavrinmc.png",
    "share/icons/hicolor/64x64/apps/tavrinmc.png",
    "share/icons/hicolor/128x128/apps/tavrinmc.png",
    "share/icons/hicolor/256x256/apps/tavrinmc.png",
    "share/icons/hicolor/scalable/apps/tavrinmc.svg",
};

} // namespace

// Qt Test calls initTestCase() first and runs no test if it fails, so the tests can rely on a
// filled prefix; only the package test starts from the build folder instead. A slot ending in
// _data supplies rows to the slot of the same name, which runs once per row.
class InstallationTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir work;
    QString prefix;

private slots:
    void initTestCase()
    {
        QVERIFY(work.isValid());
        prefix = work.filePath("prefix with blanks");
        const Run install = run("cmake", {"--install", BUILD_DIR, "--prefix", prefix});
        QVERIFY2(install.exitCode == 0, install.output.constData());
    }

    void installsEveryFile()
    {
        for (const QString &file : installedFiles)
            QVERIFY2(QFileInfo(prefix + '/' + file).isFile(), qPrintable(file));
        for (const char *program : {"bin/tavrinmc", "bin/tavrinmc-menuext", "bin/tavrinmc-cli"})
            QVERIFY(QFileInfo(prefix + '/' + program).isExecutable());
    }

    void theDesktopAcceptsItsEntries()
    {
        const Run desktopEntry = run("desktop-file-validate", {prefix + "/share/applications/tavrinmc.desktop"});
        // The validator can print warnings and still exit with 0, so its silence is demanded as
        // well.
        QVERIFY2(desktopEntry.exitCode == 0 && desktopEntry.output.isEmpty(), desktopEntry.output.constData());
        const Run metainfo = run("appstreamcli", {"validate", "--no-net", "--no-color",
                                                  prefix + "/share/metainfo/example.tavrin.tavrinmc.metainfo.xml"});
        QVERIFY2(metainfo.exitCode == 0, metainfo.output.constData());
        const QString entry = prefix + "/share/applications/tavrinmc.desktop";
        QCOMPARE(desktopEntryValue(entry, "Name"), QString("Tavrin Media Converter"));
        QCOMPARE(desktopEntryValue(entry, "GenericName"), QString("Media Converter"));
        QCOMPARE(desktopEntryValue(entry, "Icon"), QString("tavrinmc"));
        // The semicolon closes the type: "video/mp4" alone would also be found in
        // "video/mp4v-es;".
        QVERIFY(desktopEntryValue(entry, "MimeType").contains("video/mp4;"));
        QVERIFY(desktopEntryValue(entry, "MimeType").contains("audio/mpeg;"));
    }

    void answersHelpAndVersion_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("help") << "tavrinmc" << "--help" << "Usage: tavrinmc [<file or folder>...]";
        // The version is written out here, in the terminal program's row and in the package's file
        // name below; a new version changes all three.
        QTest::newRow("version") << "tavrinmc" << "--version" << "tavrinmc 1.1.0";
        QTest::newRow("terminal program's help")
            << "tavrinmc-cli" << "--help" << "usage: tavrinmc-cli [options] [--] FILE...";
        QTest::newRow("terminal program's version") << "tavrinmc-cli" << "--version" << "tavrinmc-cli 1.1.0";
    }

    void answersHelpAndVersion()
    {
        QFETCH(QString, program);
        QFETCH(QString, option);
        QFETCH(QString, firstLine);
        // With no display named and no platform plugin chosen, a program that sets up its windows
        // before looking at its options would abort, and run() would give -1 in place of 0.
        QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
        noDisplay.remove("DISPLAY");
        noDisplay.remove("WAYLAND_DISPLAY");
        noDisplay.remove("QT_QPA_PLATFORM");
        const Run answer = run(prefix + "/bin/" + program, {option}, QString(), noDisplay);
        QCOMPARE(answer.exitCode, 0);
        QCOMPARE(QString::fromUtf8(answer.output).section(u'\n', 0, 0), firstLine);
    }

    void openWithHandsTheFilesOver_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("handOff");

        QTest::newRow("one folder") << QStringList {"/m/clips/a.mov", "/m/clips/b.mp3"}
                                    << QStringList {"open-with", "/m/clips/", "a.mov", "b.mp3"};
        // After the word open-with comes the deepest folder shared by the whole selection, with
        // its slash, then each path relative to it: here /m/ is shared, which leaves x/a.mov and
        // y/z/b.mp3.
        QTest::newRow("two folders") << QStringList {"/m/x/a.mov", "/m/y/z/b.mp3"}
                                     << QStringList {"open-with", "/m/", "x/a.mov", "y/z/b.mp3"};
        QTest::newRow("hostile names")
            << QStringList {"/m/it's \"$HOME\" `id`.mov", "/m/new\nline;rm -rf ~.mp3", "/m/-v %F.avi"}
            << QStringList {"open-with", "/m/", "it's \"$HOME\" `id`.mov", "new\nline;rm -rf ~.mp3", "-v %F.avi"};
        QTest::newRow("started from the menu, without files") << QStringList {} << QStringList {};
    }

    void openWithHandsTheFilesOver()
    {
        QFETCH(QStringList, selected);
        QFETCH(QStringList, handOff);

        // The installed tool beside a stand-in tavrinmc that records what it receives.
        const QString bin = work.filePath("open with/bin");
        QVERIFY(QDir().mkpath(bin));
        // The rows share this folder, and QFile::copy() does not overwrite an existing file.
        QFile::remove(bin + "/tavrinmc-menuext");
        QVERIFY(QFile::copy(prefix + "/bin/tavrinmc-menuext", bin + "/tavrinmc-menuext"));
        const QString record = work.filePath("received");
        QFile standIn(bin + "/tavrinmc");
        QVERIFY(standIn.open(QIODevice::WriteOnly));
        // A zero byte ends each argument because no argument can contain one, while a line break
        // occurs in one of the names. With no arguments the redirection still creates an empty
        // record.
        standIn.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$TAVRINMC_RECORD\"\n");
        standIn.close();
        QVERIFY(standIn.setPermissions(standIn.permissions() | QFile::ExeOwner));

        // The entry's command as a file manager runs it: %F becomes one argument per file,
        // the program is looked up on PATH.
        const QString exec = desktopEntryValue(prefix + "/share/applications/tavrinmc.desktop", "Exec");
        QStringList command;
        // Only the words of Exec are compared with %F, so a %F inside a selected name stays as it
        // is. With nothing selected the word vanishes and leaves no empty argument.
        for (const QString &word : exec.split(u' ', Qt::SkipEmptyParts)) {
            if (word == u"%F")
                command << selected;
            else
                command << word;
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", bin + ':' + environment.value("PATH"));
        environment.insert("TAVRINMC_RECORD", record);
        QFile::remove(record);
        // QProcess looks up a bare name on the PATH of the test itself, not on the one set above,
        // so the name is joined to the folder here.
        const QString program = QDir(bin).filePath(command.takeFirst());
        const Run started = run(program, command, QString(), environment);
        QCOMPARE(started.exitCode, 0);

        QFile received(record);
        QVERIFY(received.open(QIODevice::ReadOnly));
        // The closing zero byte leaves an empty last part, which removeLast() drops. An empty
        // record splits into one empty part, so the same step yields the empty list that the row
        // without files expects.
        QStringList arguments = QString::fromUtf8(received.readAll()).split(QChar(0));
        arguments.removeLast();
        QCOMPARE(arguments, handOff);
    }

    void buildsADebianPackage()
    {
        const QString output = work.filePath("package");
        const Run cpack = run("cpack", {"-G", "DEB", "-B", output, "--config", BUILD_DIR "/CPackConfig.cmake"});
        QVERIFY2(cpack.exitCode == 0, cpack.output.constData());
        const QStringList packages = QDir(output).entryList({"tavrinmc_1.1.0_*.deb"}, QDir::Files);
        QCOMPARE(packages.size(), 1);
        const QString package = output + '/' + packages.first();

        const Run contents = run("dpkg-deb", {"--contents", package});
        QCOMPARE(contents.exitCode, 0);
        for (const QString &file : installedFiles)
            QVERIFY2(contents.output.contains(("./usr/" + file).toUtf8()), qPrintable(file));

        const Run depends = run("dpkg-deb", {"--field", package, "Depends"});
        QCOMPARE(depends.exitCode, 0);
        const QString dependencies = QString::fromUtf8(depends.output);
        // The pattern wants the whole package name: a comma and blank or the start before it, and
        // a blank, comma or end after it. "ffmpeg" is found in "libc6, ffmpeg (>= 5)" but not in
        // "ffmpeg-doc".
        for (const char *dependency : {"ffmpeg", "libqt6core6", "libqt6dbus6", "libqt6gui6", "libqt6widgets6"})
            QVERIFY2(dependencies.contains(QRegularExpression(QStringLiteral("(^|, )%1( |,|$)").arg(dependency))),
                     qPrintable(dependencies));
    }
};

QTEST_GUILESS_MAIN(InstallationTest)
#include "tst_installation.moc"
