// Conversion runs as the user starts and stops them in the main window: the button,
// the Enter key, the messages, and the real ffmpeg converting.

#include "TestSupport.h"
#include "WindowUnderTest.h"

#include "app/ControlIds.h"
#include "engine/batch/JobScheduler.h"
#include "list/MediaProbe.h"

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace ControlId;

namespace {

constexpr int runTimeout = 60000;

} // namespace

class WindowRunsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir media;
    QString clip;

    QString buttonText(WindowUnderTest &w) { return w.control<QPushButton>(conversionButton)->text(); }

private slots:
    void initTestCase()
    {
        QVERIFY(media.isValid());
        clip = makeTestClip(media.path(), "clip.avi", 1);
        QVERIFY(!clip.isEmpty());
    }

    void refusesToStartWithoutFolderOrFiles_data()
    {
        QTest::addColumn<QString>("outputFolder");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QString>("message");

        QTest::newRow("no folder") << "" << true << "Please, select the path for saving!";
        QTest::newRow("no files") << "/tmp" << false << "Please, add files!";
    }

    void refusesToStartWithoutFolderOrFiles()
    {
        QFETCH(QString, outputFolder);
        QFETCH(bool, withFile);
        QFETCH(QString, message);
        WindowUnderTest w;
        Configuration configuration;
        configuration.outputFolder = outputFolder;
        w.startWith(configuration);
        if (withFile)
            w.files().appendRow(probedRow("clip.avi", clip));

        QTest::keyClick(&w.window(), Qt::Key_Return);

        QCOMPARE(w.desktop.calls, QStringList({"message Tavrin Media Converter: " + message}));
        QVERIFY(!w.window().scheduler().isRunActive());
        QCOMPARE(buttonText(w), QString("Conversion"));
    }

    // The first start's choices, 3GP, convert with Debian's ffmpeg; the button reads
    // "Cancel" while the run goes on.
    void theFirstStartConvertsWithDebiansFfmpeg()
    {
        QTemporaryDir output;
        WindowUnderTest w;
        Configuration firstStart;
        firstStart.outputFolder = output.path();
        w.startWith(firstStart);
        w.files().appendRow(probedRow("clip.avi", clip));

        w.click(conversionButton);
        QCOMPARE(buttonText(w), QString("Cancel"));
        QTRY_VERIFY_WITH_TIMEOUT(!w.window().scheduler().isRunActive(), runTimeout);

        QCOMPARE(buttonText(w), QString("Conversion"));
        QCOMPARE(w.shownRows().first().section(u'|', 4), QString("Completed"));
        const ConversionRow &converted = w.files().rows().at(0);
        QCOMPARE(converted.outputPath, output.filePath("clip.3gp"));
        const ProbeResult probed = probeMedia(converted.outputPath);
        QVERIFY2(probed.mediaInfo.contains("Video: h263") && probed.mediaInfo.contains("Audio: aac"),
                 qPrintable(probed.mediaInfo));
        QVERIFY(w.desktop.calls.isEmpty());
    }

    // "Cancel" stops a child that prints nothing at once; its row is Ready again.
    void cancelStopsASilentChildAtOnce()
    {
        QTemporaryDir output;
        WindowUnderTest w;
        Configuration configuration;
        configuration.outputFolder = output.path();
        w.startWith(configuration);
        w.files().appendRow(probedRow("clip.avi", clip));
        const EnvironmentOverride silent("TAVRINMC_FFMPEG",
                                         writeStandIn(media.path(), "silent.sh", "exec sleep 600\n"));
        QTest::keyClick(&w.window(), Qt::Key_Return);
        QTRY_COMPARE(childProcessIds().size(), 1);

        w.click(conversionButton);

        QCOMPARE(buttonText(w), QString("Conversion"));
        QCOMPARE(w.shownRows().first().section(u'|', 4), QString("Ready"));
        QTRY_COMPARE_WITH_TIMEOUT(childProcessIds(), QStringList(), 2000);
    }

    // A failed row that came back from the saved list was never probed by this instance.
    // Its file has become a concatenation list naming the clip beside it: "Convert Again"
    // has it probed, it is refused, and the run that follows converts nothing.
    void aRowFromTheSavedListIsProbedBeforeItGoesAgain()
    {
        QTemporaryDir output;
        const QString source = media.filePath("holiday.avi");
        QVERIFY(writeFileBytes(source, concatenationList("clip.avi")));
        ConversionRow failed;
        failed.inputPath = source;
        failed.displayName = QStringLiteral("holiday.avi");
        failed.rowState = RowState::Failed;
        failed.errorText = QStringLiteral("Conversion failed!");
        WindowUnderTest w;
        w.storeSavedList({{failed, std::nullopt}});
        Configuration configuration;
        configuration.outputFolder = output.path();
        w.startWith(configuration);
        QCOMPARE(w.shownRows().size(), 1);
        QCOMPARE(w.shownRows().first().section(u'|', 4), QString("Error"));
        QSignalSpy runEnded(&w.window().scheduler(), &JobScheduler::runEnded);

        QVERIFY(w.pickFromRowMenu(0, "Convert Again").contains("Convert Again"));
        w.click(conversionButton);

        QTRY_COMPARE_WITH_TIMEOUT(runEnded.size(), 1, runTimeout);
        QTRY_VERIFY(!w.files().hasRowsBeingExamined());
        QCOMPARE(w.shownRows().first().section(u'|', 4), QString("Unsupported"));
        QVERIFY2(w.files().rows().at(0).errorText.contains("a concatenation list (concat)"),
                 qPrintable(w.files().rows().at(0).errorText));
        QCOMPARE(QDir(output.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
};

QTEST_MAIN(WindowRunsTest)
#include "tst_window_runs.moc"
