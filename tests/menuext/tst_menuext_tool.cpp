/*
 * Runs the menu tool as a separate process against a throwaway home folder and checks what it
 * writes, removes and starts. The home is emptied before each test, and run() supplies the
 * environment that keeps the tool inside it. Entries are read back through EntryReader, turned
 * into commands and run; what the program receives ends up in a record file, which
 * recordedArguments() reads and deletes. A test that starts the program must consume or delete
 * that record, because others take its absence as proof that nothing was started.
 */
#include "EntryReader.h"
#include "TestSupport.h"

#include "catalogue/OutputFormats.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

// The tool as the file managers meet it: a copy of it in a folder whose name holds every
// character that could break an entry or run something, a stand-in tavrinmc beside it
// that records the arguments it receives, and the written entries run the way each file
// manager runs them.

namespace {

// Must match the tool's own title: it is the KDE submenu, the prefix of the Nemo names and the
// name of the folder of scripts.
const QString menuTitle = QStringLiteral("Convert with Tavrin Media Converter");

struct Run
{
    // Stays -1 when the process did not start, did not end in time or crashed, so such a run fails
    // a comparison with a real exit code, 0, 1 or 2.
    int exitCode = -1;
    QByteArray output; // standard output and standard error
};

// One offered entry: what the menu shows and the format token it hands over.
struct Offer
{
    QString label;
    QString token;
    friend bool operator==(const Offer &, const Offer &) = default;
};

// QCOMPARE finds this by argument-dependent lookup and prints both offers when they differ; Qt
// Test frees the returned text.
char *toString(const Offer &offer)
{
    return QTest::toString(offer.label + QStringLiteral(" -> ") + offer.token);
}

// Makes the parent folders first and replaces what the file held. A folder that could not be made
// shows up as a failed open.
bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class MenuextToolTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // Absolute path of the copied tool. The entries are expected to name exactly this path.
    QString m_tool;
    QString m_home;
    // Lies beside the home and not in it, so that it survives init() and does not show up in the
    // snapshots of the home.
    QString m_record;

    // The default place below HOME, which holds because environment() removes XDG_DATA_HOME.
    QString dataFolder() const { return m_home + QStringLiteral("/.local/share"); }
    QString kdeMenu() const { return dataFolder() + QStringLiteral("/kio/servicemenus/tavrinmc-convert.desktop"); }
    QString nemoFolder() const { return dataFolder() + QStringLiteral("/nemo/actions"); }
    QString scriptFolder() const { return dataFolder() + QStringLiteral("/nautilus/scripts/") + menuTitle; }

    // Sorted by file name, and that order counts: the offers read from these files are compared
    // with KDE's as a list, so the names have to sort in menu order.
    QStringList nemoActions() const
    {
        QStringList paths;
        for (const QString &name : QDir(nemoFolder()).entryList({QStringLiteral("*.nemo_action")}, QDir::Files, QDir::Name))
            paths.append(nemoFolder() + u'/' + name);
        return paths;
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_home);
        // An inherited value would take precedence over HOME, and the tests would write into and
        // delete from the real data folder of whoever runs them.
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        environment.insert(QStringLiteral("TAVRINMC_RECORD"), m_record);
        return environment;
    }

    Run run(const QStringList &command, const QString &workingFolder = QString()) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        // Joins both channels, so that an empty output proves silence on standard error as well.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(workingFolder.isEmpty() ? m_root.path() : workingFolder);
        process.start(command.first(), command.sliced(1));
        // Also false when the program could not be started, not just after the 30 seconds. Either
        // way the caller gets the default Run with exit code -1 and no output.
        if (!process.waitForFinished(30000))
            return {};
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAll()};
    }

    Run runTool(const QString &mode) const { return run({m_tool, mode}); }

    // What the stand-in tavrinmc received, then forgets it for the next run.
    QStringList recordedArguments() const
    {
        QFile file(m_record);
        // A marker and not an empty list, since an empty list is a real result: the program was
        // started without arguments.
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("<tavrinmc did not run>")};
        QStringList arguments;
        // Each argument ends in a zero byte, the one character that it cannot contain, so names
        // with newlines stay whole. Three arguments split into four pieces, the last one empty; an
        // empty record splits into one empty piece and so ends as an empty list.
        for (const QByteArray &argument : file.readAll().split('\0'))
            arguments.append(QString::fromUtf8(argument));
        arguments.removeLast(); // after the final terminator
        file.remove();
        return arguments;
    }

    // The token a GNOME script hands over, learnt by running it without files.
    QString scriptToken(const QString &script) const
    {
        // With no files selected the token is the sole argument handed over, so the first one is
        // the token. If the script fails to start the program, the marker text comes back in its
        // place and matches no offer.
        run({script});
        return recordedArguments().value(0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        const QString toolFolder = m_root.filePath(QStringLiteral("tool \"dq\" 'sq' $HOME `bt`\nnl"));
        QVERIFY(QDir().mkpath(toolFolder));
        m_tool = toolFolder + QStringLiteral("/tavrinmc-menuext");
        QVERIFY(QFile::copy(QStringLiteral(MENUEXT_TOOL), m_tool));
        const QString standIn = toolFolder + QStringLiteral("/tavrinmc");
        // The redirection covers the whole loop, so a start without arguments still leaves an
        // empty record. The last command lists the descriptors of the shell itself, by its process
        // id $$, and not those of ls.
        QVERIFY(writeFile(standIn, "#!/bin/sh\n"
                                   "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$TAVRINMC_RECORD\"\n"
                                   "ls /proc/$$/fd > \"$TAVRINMC_RECORD.descriptors\"\n"));
        // A newly written file has no execute permission, and the tool could not start it.
        QVERIFY(QFile::setPermissions(standIn, QFile::permissions(standIn) | QFile::ExeOwner));
        m_home = m_root.filePath(QStringLiteral("home"));
        m_record = m_root.filePath(QStringLiteral("record"));
    }

    // Runs before each data row as well, so no row sees entries registered by the one before. The
    // record file is not touched here.
    void init()
    {
        QDir(m_home).removeRecursively();
        QVERIFY(QDir().mkpath(m_home));
    }

    void registerWritesValidEntries()
    {
        // The second round registers over the entries of the first and must be as silent; the
        // checks below then also show that nothing was doubled.
        for (int time = 0; time < 2; ++time) {
            const Run registration = runTool(QStringLiteral("--register"));
            QCOMPARE(registration.exitCode, 0);
            QCOMPARE(registration.output, QByteArray());
        }

        // KDE: one service menu holding every action in a submenu.
        QVERIFY(QFileInfo(kdeMenu()).isExecutable());
        const DesktopFile kde = readDesktopFile(kdeMenu());
        QCOMPARE(kde.error, QString());
        const QMap<QString, QString> entry = kde.groups.value(QStringLiteral("Desktop Entry"));
        // Taken from groupNames, which keeps the order of the file. The map sorts its groups, so
        // it could not tell which one came first.
        QCOMPARE(kde.groupNames.value(0), QStringLiteral("Desktop Entry"));
        QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Service"));
        QCOMPARE(entry.value(QStringLiteral("MimeType")), QStringLiteral("audio/*;video/*;"));
        QCOMPARE(entry.value(QStringLiteral("X-KDE-Submenu")), menuTitle);
        // The list ends in a separator: "a;b;" splits into "a", "b" and an empty piece. Taking off
        // the last piece checks the separator and leaves the ids.
        QStringList actionIds = entry.value(QStringLiteral("Actions")).split(u';');
        QCOMPARE(actionIds.takeLast(), QString());
        QList<Offer> kdeOffers;
        for (const QString &id : std::as_const(actionIds)) {
            const QString group = QStringLiteral("Desktop Action ") + id;
            QVERIFY2(kde.groupNames.contains(group), qPrintable(group));
            // Two layers are undone in turn: the reader has decoded the string escapes, and this
            // undoes the Exec quoting. The tool's path comes back intact only if both were
            // applied. Four words also mean that a token such as "ogg -vn" stayed in one piece.
            const SplitLine exec = splitCommandLine(kde.groups[group].value(QStringLiteral("Exec")), true);
            QCOMPARE(exec.error, QString());
            QCOMPARE(exec.words.size(), 4);
            QCOMPARE(exec.words[0], m_tool);
            QCOMPARE(exec.words[1], QStringLiteral("--hand-off"));
            QCOMPARE(exec.words[3], QStringLiteral("%F"));
            kdeOffers.append({kde.groups[group].value(QStringLiteral("Name")), exec.words[2]});
        }
        // One more than the actions, for the main group, so no action group is left that the list
        // does not mention.
        QCOMPARE(kde.groupNames.size(), actionIds.size() + 1);

        // Nemo: one action per format, named after the submenu, in menu order.
        QList<Offer> nemoOffers;
        for (const QString &path : nemoActions()) {
            const DesktopFile nemo = readDesktopFile(path);
            QCOMPARE(nemo.error, QString());
            QCOMPARE(nemo.groupNames, QStringList {QStringLiteral("Nemo Action")});
            const QMap<QString, QString> action = nemo.groups.first();
            QCOMPARE(action.value(QStringLiteral("Selection")), QStringLiteral("notnone"));
            QCOMPARE(action.value(QStringLiteral("Mimetypes")), QStringLiteral("audio/*;video/*;"));
            // Held to the strict Exec rules here, while entriesStartTheProgram() splits the same
            // value in Nemo's manner.
            const SplitLine exec = splitCommandLine(action.value(QStringLiteral("Exec")), true);
            QCOMPARE(exec.error, QString());
            QCOMPARE(exec.words.size(), 4);
            QCOMPARE(exec.words[0], m_tool);
            QCOMPARE(exec.words[1], QStringLiteral("--hand-off-uris"));
            QCOMPARE(exec.words[3], QStringLiteral("%U"));
            const QString prefix = menuTitle + QStringLiteral(": ");
            QVERIFY(action.value(QStringLiteral("Name")).startsWith(prefix));
            nemoOffers.append({action.value(QStringLiteral("Name")).sliced(prefix.size()), exec.words[2]});
        }
        // A comparison of lists, so the order has to agree as well as the labels and tokens.
        QCOMPARE(nemoOffers, kdeOffers);

        // GNOME Files: a folder of executable scripts, named as the menu shows them.
        QList<Offer> scriptOffers;
        // The file name is the label itself. These come sorted by name and not in menu order, so
        // they are compared by size and membership.
        for (const QFileInfo &script : QDir(scriptFolder()).entryInfoList(QDir::Files)) {
            QVERIFY2(script.isExecutable(), qPrintable(script.fileName()));
            scriptOffers.append({script.fileName(), scriptToken(script.filePath())});
        }
        QCOMPARE(scriptOffers.size(), kdeOffers.size());
        for (const Offer &offer : std::as_const(kdeOffers))
            QVERIFY2(scriptOffers.contains(offer), qPrintable(offer.label));

        // Each label names the format its token selects in the program.
        QCOMPARE(kdeOffers.size(), 17);
        for (const Offer &offer : std::as_const(kdeOffers)) {
            // Looks the token up in the program's own catalogue, so a label and a token that do
            // not belong together are caught even if the three menus agree.
            const std::optional<int> format = findFormatByArgument(offer.token);
            QVERIFY2(format.has_value(), qPrintable(offer.token));
            QCOMPARE(offer.label, formatListText(*format).toString());
        }
        // The extra parentheses keep the preprocessor from taking the comma inside the braces as
        // one between macro arguments.
        QCOMPARE(kdeOffers.first(), (Offer {QStringLiteral("MP4 (.mp4)"), QStringLiteral("mp4")}));
        // This token and the next contain blanks, so they reach the program whole only through
        // quoting.
        QVERIFY(kdeOffers.contains(Offer {QStringLiteral("OGG Audio (.ogg)"), QStringLiteral("ogg -vn")}));
        QVERIFY(kdeOffers.contains(Offer {QStringLiteral("GIF (.gif)"), QStringLiteral("gif -pix_fmt rgb24 -loop_output 0")}));
        QVERIFY(kdeOffers.contains(Offer {QStringLiteral("MKV (Matroska Video) (.mkv)"), QStringLiteral("matroska")}));
        QVERIFY(kdeOffers.contains(Offer {QStringLiteral("M4A (MPEG-4 Audio) (.m4a)"), QStringLiteral("ipod")}));
        QCOMPARE(kdeOffers.last(), (Offer {QStringLiteral("Audio only, no re-encoding (.mka)"),
                                           QStringLiteral("matroska -acodec copy")}));
    }

    void entriesStartTheProgram_data()
    {
        QTest::addColumn<QString>("fileManager");
        QTest::addColumn<QStringList>("files");     // below the media folder
        QTest::addColumn<QString>("workingFolder"); // below it; GNOME Files then passes bare names
        QTest::addColumn<QString>("folder");        // the folder handed over, below it
        QTest::addColumn<QStringList>("names");

        const QStringList oneFolder {"clips/b.mp4", "clips/a b.avi"};
        const QStringList twoFolders {"clips/a.mp4", "more clips/deep/b.mkv"};
        // Each name goes for a different layer: a leading option that Qt's application class would
        // take for itself, quotes, shell expansions, a newline, a backslash, field codes, and #
        // which would start a fragment in a URI.
        const QStringList hostile {"odd/-qmljsdebugger=x.mp4", "odd/\"q\" 'q'.mp4", "odd/$HOME `id` $(id).mp4",
                                   "odd/new\nline.mp4", "odd/back\\slash.mp4", "odd/100%F %U.mp4",
                                   "odd/#hash;&|.mp4", "odd/Vidéo.mp4"};
        QStringList hostileNames;
        for (const QString &file : hostile)
            hostileNames.append(file.sliced(4));

        for (const char *fileManager : {"kde", "nemo", "gnome"}) {
            // Only the GNOME rows with one folder set a working folder; the other rows leave it
            // empty and get full paths or URIs.
            const bool gnome = qstrcmp(fileManager, "gnome") == 0;
            QTest::addRow("%s, one folder", fileManager)
                << fileManager << oneFolder << (gnome ? "clips" : "") << "clips/" << QStringList {"b.mp4", "a b.avi"};
            // The shared folder is the media folder itself, so the part below it is empty and the
            // names keep their subfolders.
            QTest::addRow("%s, two folders", fileManager)
                << fileManager << twoFolders << "" << "" << QStringList {"clips/a.mp4", "more clips/deep/b.mkv"};
            QTest::addRow("%s, hostile names", fileManager)
                << fileManager << hostile << (gnome ? "odd" : "") << "odd/" << hostileNames;
        }
    }

    void entriesStartTheProgram()
    {
        QFETCH(QString, fileManager);
        QFETCH(QStringList, files);
        QFETCH(QString, workingFolder);
        QFETCH(QString, folder);
        QFETCH(QStringList, names);

        QCOMPARE(runTool(QStringLiteral("--register")).exitCode, 0);
        const QString media = m_root.filePath(QStringLiteral("media/"));
        QStringList paths;
        for (const QString &file : files) {
            QVERIFY(writeFile(media + file, "not really media"));
            paths.append(media + file);
        }

        const QString label = QStringLiteral("OGG Audio (.ogg)");
        QStringList command;
        QString error;
        if (fileManager == u"gnome") {
            command = QStringList {scriptFolder() + u'/' + label};
            // An empty working folder means full paths; otherwise the script gets bare names and
            // has to resolve them against the folder it is started in.
            for (const QString &path : paths)
                command.append(workingFolder.isEmpty() ? path : QFileInfo(path).fileName());
        } else if (fileManager == u"kde") {
            const DesktopFile kde = readDesktopFile(kdeMenu());
            QCOMPARE(kde.error, QString());
            // Picks the entry by what the user would click. The error is set only for the matching
            // group, so an entry that is not found shows up as an empty command below.
            for (const QMap<QString, QString> &group : kde.groups) {
                if (group.value(QStringLiteral("Name")) == label)
                    command = kdeCommand(group.value(QStringLiteral("Exec")), paths, &error);
            }
        } else {
            QStringList uris;
            for (const QString &path : paths)
                uris.append(glibFileUri(path));
            for (const QString &path : nemoActions()) {
                const DesktopFile nemo = readDesktopFile(path);
                QCOMPARE(nemo.error, QString());
                const QMap<QString, QString> action = nemo.groups.first();
                // Compared at the end, since the name starts with the menu title and a colon.
                if (action.value(QStringLiteral("Name")).endsWith(label)) {
                    // Nemo puts the URIs between double quotes if the action asks for it; without
                    // such a key they go in bare.
                    const QString quote = action.value(QStringLiteral("Quote")) == u"double" ? QStringLiteral("\"") : QString();
                    command = nemoCommand(action.value(QStringLiteral("Exec")), quote, uris, &error);
                }
            }
        }
        QCOMPARE(error, QString());
        // Must precede the run, since run() takes the first word as the program and an empty list
        // has none.
        QVERIFY(!command.isEmpty());

        // The folder exists because writing the files created it. For bare names it is what makes
        // them resolve to the right place.
        const Run entry = run(command, media + workingFolder);
        QCOMPARE(entry.output, QByteArray());
        QCOMPARE(entry.exitCode, 0);
        // The mode word and the path of the tool are gone; the token, the folder with its final
        // slash and the names remain, in the order of selection.
        QCOMPARE(recordedArguments(), QStringList({QStringLiteral("ogg -vn"), media + folder}) + names);
    }

    void unregisterRemovesOnlyWhatRegisterWrote_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QStringList>("userFiles");       // below the data folder
        QTest::addColumn<QString>("replacedByUser");       // one of ours, rewritten after registering

        const QString scripts = QStringLiteral("nautilus/scripts/");
        // The last one lies in the folder that the tool makes for its scripts, so that folder has
        // to survive when its own scripts go.
        const QStringList userFiles {"kio/servicemenus/mine.desktop", "nemo/actions/mine.nemo_action",
                                     scripts + "My script", scripts + menuTitle + "/My own script"};
        QTest::newRow("empty home") << true << QStringList {} << "";
        QTest::newRow("user's files beside ours") << true << userFiles << "";
        // Same path as the tool's KDE entry but other content, so a removal that went by the name
        // alone would fail here.
        QTest::newRow("user's file under our name") << true << QStringList {}
                                                    << "kio/servicemenus/tavrinmc-convert.desktop";
        // Unregistering without entries is expected to succeed and change nothing.
        QTest::newRow("nothing registered") << false << userFiles << "";
    }

    void unregisterRemovesOnlyWhatRegisterWrote()
    {
        QFETCH(bool, registered);
        QFETCH(QStringList, userFiles);
        QFETCH(QString, replacedByUser);

        const QString data = dataFolder() + u'/';
        for (const QString &file : userFiles)
            QVERIFY(writeFile(data + file, "#!/bin/sh\n# the user's own\n"));
        // Taken before registering: this is the state that unregistering has to bring back.
        const QMap<QString, QByteArray> before = folderSnapshot(m_home);

        if (registered)
            QCOMPARE(runTool(QStringLiteral("--register")).exitCode, 0);
        // Has to come after the registration, so that the file replaces an entry the tool did
        // write.
        if (!replacedByUser.isEmpty())
            QVERIFY(writeFile(data + replacedByUser, "[Desktop Entry]\nType=Service\n"));
        const Run unregistration = runTool(QStringLiteral("--unregister"));
        QCOMPARE(unregistration.exitCode, 0);
        QCOMPARE(unregistration.output, QByteArray());

        QMap<QString, QByteArray> expected = before;
        if (!replacedByUser.isEmpty())
            expected.insert(QStringLiteral(".local/share/") + replacedByUser, "[Desktop Entry]\nType=Service\n");
        // The folders listed below are forgiven only if they are new and the snapshot gives them
        // as "/". Files left in them have keys of their own and still fail the comparison, and so
        // does the folder of scripts, which is not in the list.
        QMap<QString, QByteArray> after = folderSnapshot(m_home);
        // The file managers' own folders may stay behind, empty of ours.
        for (const char *folder : {".local", ".local/share", ".local/share/kio", ".local/share/kio/servicemenus",
                                   ".local/share/nemo", ".local/share/nemo/actions", ".local/share/nautilus",
                                   ".local/share/nautilus/scripts"}) {
            if (!expected.contains(folder) && after.value(folder) == "/")
                after.remove(folder);
        }
        QCOMPARE(after, expected);
    }

    // A file manager whose folder cannot be made costs its own entries only.
    void registerTriesEveryFileManager()
    {
        // A plain file in the place of "kio" makes it impossible to create the folder for service
        // menus below it.
        QVERIFY(writeFile(dataFolder() + QStringLiteral("/kio"), "a file where a folder belongs"));
        const Run registration = runTool(QStringLiteral("--register"));
        QCOMPARE(registration.exitCode, 1);
        QCOMPARE(registration.output, QStringLiteral("tavrinmc-menuext: %1: not written: its folder could not be made\n")
                                          .arg(kdeMenu()).toUtf8());
        QVERIFY(!nemoActions().isEmpty());
        // One script for each Nemo action: both of the other menus are complete and not cut short
        // by the first failure.
        QCOMPARE(QDir(scriptFolder()).entryList(QDir::Files).size(), nemoActions().size());

        QCOMPARE(runTool(QStringLiteral("--unregister")).exitCode, 0);
        QVERIFY(nemoActions().isEmpty());
        // The folder of scripts goes too, as nothing of the user's was in it.
        QVERIFY(!QFileInfo::exists(scriptFolder()));
    }

    // An entry's name held by a link to a FIFO: the FIFO stays a FIFO, the other entries
    // are written and the refusal names the file and says why.
    void registerReplacesOnlyRegularFiles()
    {
        // Opening a FIFO for writing can block until a reader comes, so a tool that simply
        // followed the link might hang until run() gives up.
        const QString fifo = m_home + QStringLiteral("/fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(QDir().mkpath(QFileInfo(kdeMenu()).path()));
        QVERIFY(QFile::link(fifo, kdeMenu()));

        const Run registration = runTool(QStringLiteral("--register"));

        QCOMPARE(registration.exitCode, 1);
        QCOMPARE(registration.output,
                 QStringLiteral("tavrinmc-menuext: %1: not written: something other than a regular file has its name, "
                                "and it is left alone\n").arg(kdeMenu()).toUtf8());
        struct stat status {};
        // lstat does not follow links, so this looks at the FIFO itself; the link that leads to it
        // is checked separately below.
        QCOMPARE(::lstat(QFile::encodeName(fifo).constData(), &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode));
        QVERIFY(QFileInfo(kdeMenu()).isSymLink());
        QVERIFY(!nemoActions().isEmpty());
    }

    // A full disk: registering again where files may be no larger than a few bytes fails,
    // and the entries written before stay as they were.
    void aFullDiskKeepsTheEntriesThatWereThere()
    {
        QCOMPARE(runTool(QStringLiteral("--register")).exitCode, 0);
        const QMap<QString, QByteArray> before = folderSnapshot(dataFolder());

        // Set up by hand, since run() has no place for the child's limits.
        QProcess process;
        process.setProcessEnvironment(environment());
        // Runs in the child before the tool is loaded, so the limit binds the tool and not the
        // test. A write beyond the limit raises SIGXFSZ, which kills by default; ignored, the
        // write fails with an error that the tool can handle, and the ignored state carries over
        // into the tool.
        process.setChildProcessModifier([] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit tiny {16, 16};
            ::setrlimit(RLIMIT_FSIZE, &tiny);
        });
        process.start(m_tool, {QStringLiteral("--register")});
        QVERIFY(process.waitForFinished(30000));

        // Exit code 1 means that the tool met the failure and reported it itself.
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(folderSnapshot(dataFolder()), before);
    }

    // The program inherits what the file manager gave the tool, and nothing of the tool's.
    void handOffPassesNoDescriptorOn()
    {
        const QString standIn = QFileInfo(m_tool).path() + QStringLiteral("/tavrinmc");
        const QString descriptors = m_record + QStringLiteral(".descriptors");
        // The reference: started through the same run(), so what is inherited from the test is
        // equal in both cases and a difference can come only from the tool.
        QCOMPARE(run({standIn}).exitCode, 0);
        QFile direct(descriptors);
        QVERIFY(direct.open(QIODevice::ReadOnly));
        // Read before the second start, which overwrites the same file.
        const QByteArray expected = direct.readAll();

        QCOMPARE(run({m_tool, QStringLiteral("--hand-off"), QStringLiteral("mp4"), QStringLiteral("/m/a.mp4")}).exitCode, 0);
        QFile viaTool(descriptors);
        QVERIFY(viaTool.open(QIODevice::ReadOnly));
        QCOMPARE(viaTool.readAll(), expected);
        // The record was not read here, and left behind it would make the later checks for its
        // absence fail.
        QFile::remove(m_record);
    }

    void openWithNamesNoFormat_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("workingFolder");
        QTest::addColumn<QStringList>("expected");

        // Not even the word "open-with" is passed, so the program starts as if by itself.
        QTest::newRow("no files: a plain start") << QStringList {} << QString() << QStringList {};
        QTest::newRow("one folder") << QStringList {"/m/clips/a b.mov", "/m/clips/c\n\"d\".mp3"} << QString()
                                    << QStringList {"open-with", "/m/clips/", "a b.mov", "c\n\"d\".mp3"};
        QTest::newRow("two folders") << QStringList {"/m/x/1.avi", "/m/y/$HOME.avi"} << QString()
                                     << QStringList {"open-with", "/m/", "x/1.avi", "y/$HOME.avi"};
        // A name with a leading dash is safely behind the folder argument, where it is one more
        // name.
        QTest::newRow("names relative to the current folder")
            << QStringList {"-a.mov", "sub/b.mov"} << "/tmp"
            << QStringList {"open-with", "/tmp/", "-a.mov", "sub/b.mov"};
    }

    void openWithNamesNoFormat()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, workingFolder);
        QFETCH(QStringList, expected);
        const Run openWith = run(QStringList {m_tool, QStringLiteral("--open-with")} + files, workingFolder);
        QCOMPARE(openWith.exitCode, 0);
        QCOMPARE(recordedArguments(), expected);
        // "open-with" stands where a format token would be, so it must not select a format. For
        // the plain start this looks up an empty text, which must not select one either.
        QVERIFY(!findFormatByArgument(expected.value(0)).has_value());
    }

    void handOffWithoutProgramFails()
    {
        const QString lonely = m_root.filePath(QStringLiteral("lonely"));
        QVERIFY(QDir().mkpath(lonely));
        // This copy stands alone in its folder, so there is no tavrinmc beside it to start.
        QVERIFY(QFile::copy(m_tool, lonely + QStringLiteral("/tavrinmc-menuext")));
        const Run handOff = run({lonely + QStringLiteral("/tavrinmc-menuext"), QStringLiteral("--hand-off"),
                                 QStringLiteral("mp4"), QStringLiteral("/m/a.mp4")});
        QCOMPARE(handOff.exitCode, 1);
        QVERIFY2(handOff.output.contains("cannot start"), handOff.output.constData());
        QVERIFY(!QFile::exists(m_record));
    }

    void wrongUseShowsUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");

        QTest::newRow("nothing") << QStringList {};
        QTest::newRow("unknown mode") << QStringList {"--install"};
        QTest::newRow("register with more") << QStringList {"--register", "x"};
        QTest::newRow("unregister with more") << QStringList {"--unregister", "x"};
        QTest::newRow("hand-off without token") << QStringList {"--hand-off"};
        QTest::newRow("uris without token") << QStringList {"--hand-off-uris"};
    }

    void wrongUseShowsUsage()
    {
        QFETCH(QStringList, arguments);
        const Run wrong = run(QStringList {m_tool} + arguments);
        // Wrong use has a code of its own, apart from the 1 for work that failed.
        QCOMPARE(wrong.exitCode, 2);
        QVERIFY2(wrong.output.startsWith("usage: tavrinmc-menuext"), wrong.output.constData());
        QVERIFY(!QFile::exists(m_record));
        // A rejected call must leave no trace: init() made this folder empty, and "--register"
        // with an extra word must not register first and complain afterwards.
        QVERIFY(QDir(m_home).isEmpty());
    }
};

QTEST_GUILESS_MAIN(MenuextToolTest)
#include "tst_menuext_tool.moc"
