// The program started from a file manager: a format, a folder and file names as its
// arguments; and started by itself, when it looks for the codec plug-in pack.

#include "TestSupport.h"
#include "WindowUnderTest.h"

#include "app/CommandLineHandOff.h"
#include "app/ControlIds.h"
#include "ui/FormatListPositions.h"
#include "engine/batch/JobScheduler.h"
#include "engine/converter/ConverterCapabilities.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ControlId;

namespace {

const QString pluginNotice =
    "message Important Information: Please, download and install free Tavrin Media Plugins from this web "
    "page:\n\nhttps://tavrin.example/plugins/\n\nIt contains important video/audio codecs:\n\n"
    "MPEG-4 XviD (the best codec for AVI containers),\n\nAC3 (for decoding DVD (MPEG2) audio streams),\n\n"
    "AAC (popular high-quality audio codec for 3GP, Quicktime MOV, MP4),\n\n"
    "x264 (for encoding H.264/MPEG-4 AVC video streams),\n\nSoftware scaler and postprocessing.\n";

const QString pluginPage = "open https://tavrin.example/plugins/";

} // namespace

// Each test builds a WindowUnderTest, starts it and compares what it then holds: configuration and
// rows for the hand-offs, `desktop.calls` for the search for the plug-in pack. The override below
// lasts as long as the test object; a test that needs a converter puts its own over it.
class CommandLineHandOffTest : public QObject
{
    Q_OBJECT

private:
    // No converter program: the plug-in pack then counts as missing whenever it is looked for.
    EnvironmentOverride noConverter {"TAVRINMC_FFMPEG", "/nonexistent/ffmpeg"};

private slots:
    // The expected paths and names stand in separate columns because a row keeps the full path but
    // shows the file name alone. Rows without Show all expect the format to bring its codec along,
    // such as codec 1 for format 8.
    void selectsTheFormatAndAddsTheFiles_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("storedShowAll");
        QTest::addColumn<int>("formatIndex");
        QTest::addColumn<int>("videoCodecIndex");
        QTest::addColumn<QString>("videoCodec");
        QTest::addColumn<QStringList>("inputPaths");
        QTest::addColumn<QStringList>("names");

        const QString folder = "/home/me/My Clips/";
        QTest::newRow("avi with two files")
            << QStringList {"avi", folder, "a.mov", "b \"c\".mpg"} << 0 << 8 << 1 << "MPEG4"
            << QStringList {folder + "a.mov", folder + "b \"c\".mpg"} << QStringList {"a.mov", "b \"c\".mpg"};
        // The whole argument names the format, options included: "ogg -vn" is format 24 and plain
        // "ogg" is 25.
        QTest::newRow("ogg without video") << QStringList {"ogg -vn"} << 0 << 24 << 0 << "Default"
                                           << QStringList {} << QStringList {};
        QTest::newRow("ogg") << QStringList {"ogg"} << 0 << 25 << 1 << "Theora" << QStringList {} << QStringList {};
        QTest::newRow("vob is the first of its two formats")
            << QStringList {"vob"} << 0 << 21 << 1 << "MPEG2 Video" << QStringList {} << QStringList {};
        // Format 1 and codec 1 are what the untouched Configuration brings, so nothing but the
        // file list may change.
        QTest::newRow("capitals match nothing: the stored format stays")
            << QStringList {"AVI", folder, "a.mov"} << 0 << 1 << 1 << "H263" << QStringList {folder + "a.mov"}
            << QStringList {"a.mov"};
        QTest::newRow("a format and a folder, no files")
            << QStringList {"mp3", folder} << 0 << 18 << 0 << "Default" << QStringList {} << QStringList {};
        // Only the quoted parts count: avi, /f/ and a.mov are taken from this text, and junk is
        // dropped.
        QTest::newRow("one quoted command-line text, blanks and text between the tokens")
            << QStringList {"\"avi\"   junk \"/f/\"  \"a.mov\""} << 0 << 8 << 1 << "MPEG4"
            << QStringList {"/f/a.mov"} << QStringList {"a.mov"};
        // Folder and name are joined as they stand, /f and a.mov to /fa.mov, so the caller has to
        // end the folder with a slash.
        QTest::newRow("a folder without its final separator")
            << QStringList {"avi", "/f", "a.mov"} << 0 << 8 << 1 << "MPEG4" << QStringList {"/fa.mov"}
            << QStringList {"a.mov"};
        QTest::newRow("a format added after the first catalogue")
            << QStringList {"matroska", folder, "a.mov"} << 0 << 51 << 1 << "H.264" << QStringList {folder + "a.mov"}
            << QStringList {"a.mov"};
        QTest::newRow("the sound alone, copied") << QStringList {"matroska -acodec copy"} << 0 << 59 << 0
                                                 << "Default" << QStringList {} << QStringList {};
        QTest::newRow("with Show all only the format changes")
            << QStringList {"avi", folder, "a.mov"} << 1 << 8 << 5 << "FFV HUFF" << QStringList {folder + "a.mov"}
            << QStringList {"a.mov"};
    }

    void selectsTheFormatAndAddsTheFiles()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, storedShowAll);
        QFETCH(int, formatIndex);
        QFETCH(int, videoCodecIndex);
        QFETCH(QString, videoCodec);
        QFETCH(QStringList, inputPaths);
        QFETCH(QStringList, names);

        WindowUnderTest w(arguments);
        Configuration stored;
        stored.showAll = storedShowAll;
        // Codec 5 differs from the 1 that avi selects when Show all is off, and format 3 from the
        // 8 it selects, so the row shows that the format moves and the codec stays.
        if (storedShowAll == 1) {
            stored.formatIndex = 3;
            stored.videoCodecIndex = 5;
        }
        w.storeConfiguration(stored);
        w.start();

        QCOMPARE(w.configuration().formatIndex, formatIndex);
        QCOMPARE(w.control<QComboBox>(formatList)->currentIndex(), formatListPosition(formatIndex));
        QCOMPARE(w.configuration().videoCodecIndex, videoCodecIndex);
        QCOMPARE(w.control<QComboBox>(videoCodecList)->currentText(), videoCodec);
        QStringList addedPaths;
        QStringList shownNames;
        for (int row = 0; row < w.files().rows().count(); ++row) {
            addedPaths << w.files().rows().at(row).inputPath;
            shownNames << w.files().index(row, fileNameColumn).data().toString();
        }
        QCOMPARE(addedPaths, inputPaths);
        QCOMPARE(shownNames, names);
        // Files handed over are only listed; and the plug-in pack is not looked for.
        QVERIFY(!w.window().scheduler().isRunActive());
        // The converter is missing here, so a search would have left the notice in `calls`.
        QCOMPARE(w.desktop.calls, QStringList());
    }

    // "tavrinmc a.mov b.mkv" from a terminal: the files, and the media files of the
    // folders, are listed as "Add Files" and "Add Folder" list them.
    void listsTheFilesNamedOnTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments"); // "@" stands for the test's folder
        QTest::addColumn<QStringList>("inputPaths");
        QTest::addColumn<int>("formatIndex");

        QTest::newRow("full paths, a folder among them, a missing one left out")
            << QStringList {"@/a.mov", "@/missing.mkv", "@/sub"} << QStringList {"@/a.mov", "@/sub/c.avi"} << 1;
        // Names relative to the working folder become full paths, and the order of the arguments
        // is kept, a folder's files taking its place.
        QTest::newRow("names in the working folder") << QStringList {"sub", "a.mov"}
                                                     << QStringList {"@/sub/c.avi", "@/a.mov"} << 1;
        // A file called avi does exist in the working folder, yet the format name wins: format 8
        // is chosen and a.mov is looked up in the folder that follows.
        QTest::newRow("a file named as a format is the format of a hand-off")
            << QStringList {"avi", "@/", "a.mov"} << QStringList {"@/a.mov"} << 8;
        // Read as a hand-off, missing.mov is a format that matches nothing and a.mov is the
        // folder, which leaves no file names: an empty list and format 1 as before.
        QTest::newRow("a first name that does not exist is a hand-off")
            << QStringList {"missing.mov", "a.mov"} << QStringList {} << 1;
    }

    // Runs with the real converter, as the files found in a folder are probed. The working folder
    // is switched only while the window is built and started, so that relative names resolve
    // against the test's folder.
    void listsTheFilesNamedOnTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, inputPaths);
        QFETCH(int, formatIndex);

        // In the folder a clip, which is listed, and notes, which its probe leaves out.
        const EnvironmentOverride converter("TAVRINMC_FFMPEG", realConverterPath());
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath("sub"));
        QVERIFY(!makeTestClip(folder.filePath("sub"), "c.avi", 1).isEmpty());
        // Empty files are enough: a.mov is listed because it is named itself, and avi only has to
        // exist beside the format of that name.
        for (const char *name : {"a.mov", "avi", "sub/notes.txt"}) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        arguments.replaceInStrings("@", folder.path());
        inputPaths.replaceInStrings("@", folder.path());
        const QString previousFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));

        WindowUnderTest w(arguments);
        w.start();
        QVERIFY(QDir::setCurrent(previousFolder));

        QTRY_COMPARE(w.files().rows().count(), inputPaths.count());
        QStringList addedPaths;
        for (int row = 0; row < w.files().rows().count(); ++row)
            addedPaths << w.files().rows().at(row).inputPath;
        QCOMPARE(addedPaths, inputPaths);
        QCOMPARE(w.configuration().formatIndex, formatIndex);
        // Files named on the command line are only listed; the plug-in pack is not looked for.
        QVERIFY(!w.window().scheduler().isRunActive());
        QCOMPARE(w.desktop.calls, QStringList());
    }

    void startedByItselfItLooksForThePluginPack_data()
    {
        // The page is opened only after the notice and a positive answer to the question whether
        // the desktop is online; offline the sequence stops at the question.
        QTest::addColumn<bool>("online");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("online") << true << QStringList {pluginNotice, "online?", pluginPage};
        QTest::newRow("offline") << false << QStringList {pluginNotice, "online?"};
    }

    void startedByItselfItLooksForThePluginPack()
    {
        QFETCH(bool, online);
        QFETCH(QStringList, calls);
        WindowUnderTest w;
        w.desktop.online = online;
        w.start();
        QCOMPARE(w.desktop.calls, calls);
    }

    void thePackIsThereWhenItsLibraryIsLargeEnoughOrTheConverterHasItsEncoders_data()
    {
        // A size of -1 stands for no file at all. The two sizes next to each other pin the limit:
        // 7'999'999 bytes are too few, 8'000'000 are enough.
        QTest::addColumn<qint64>("librarySize");
        QTest::addColumn<bool>("converterHasEncoders");
        QTest::addColumn<bool>("noticeShown");

        QTest::newRow("no library") << qint64(-1) << false << true;
        QTest::newRow("library too small") << qint64(7'999'999) << false << true;
        QTest::newRow("library large enough") << qint64(8'000'000) << false << false;
        QTest::newRow("converter has the encoders") << qint64(-1) << true << false;
    }

    void thePackIsThereWhenItsLibraryIsLargeEnoughOrTheConverterHasItsEncoders()
    {
        QFETCH(qint64, librarySize);
        QFETCH(bool, converterHasEncoders);
        QFETCH(bool, noticeShown);

        QTemporaryDir programFolder;
        if (librarySize >= 0) {
            QFile library(programFolder.filePath("avcodec-52.dll"));
            QVERIFY(library.open(QIODevice::WriteOnly) && library.resize(librarySize));
        }
        const ConverterCapabilities capabilities = converterHasEncoders
            ? parseCapabilities(" ------\n V..... libxvid x\n V..... libx264 x\n A..... ac3 x\n A..... aac x\n",
                                " --\n  E avi x\n")
            : ConverterCapabilities {};

        // With an argument start() makes no search of its own, so the only notice in `calls` can
        // come from the direct call below.
        WindowUnderTest w({"avi"});
        w.start();
        CTavrinMCDlg &window = w.window();
        showPluginNotice(HandOffTargets {window, *w.control<QComboBox>(formatList), window.optionPanel(), w.desktop,
                                         capabilities, programFolder.path() + '/'});
        // contains() is used because further calls may follow the notice, as the online question
        // does at a normal start.
        QCOMPARE(w.desktop.calls.contains(pluginNotice), noticeShown);
    }
};

QTEST_MAIN(CommandLineHandOffTest)
#include "tst_command_line_hand_off.moc"
