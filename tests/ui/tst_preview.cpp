// The window's start, end, crop, loudness and target size boxes, and the rows' "Preview": the real window on the
// offscreen platform, the real ffmpeg, the desktop answered by the recording stand-in.

#include "TestSupport.h"
#include "WindowUnderTest.h"

#include "app/ControlIds.h"
#include "settings/JobOptionsJson.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace ControlId;

namespace {

constexpr int previewTimeout = 60000;

const QString openFileCall = QStringLiteral("open file ");

} // namespace

class PreviewTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir media;
    // Three seconds, 64x48 MPEG-4 video and MP2 sound.
    QString clip;

    // A window converting to AVI (MPEG-4 and MP3) into output, with the job options
    // stored, and the clip listed Ready; false when it cannot be had.
    bool startWithClip(WindowUnderTest &w, const QString &output, const JobOptions &options)
    {
        w.storeConfiguration(aviChoices(output, "", ""));
        if (!saveJobOptions(options, jobOptionsPath(w.configurationFile())))
            return false;
        w.start();
        appendProbed(w.files(), {clip});
        return w.files().rows().at(0).rowState == RowState::Ready;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(media.isValid());
        clip = makeTestClip(media.path(), "clip.avi", 3);
        QVERIFY(!clip.isEmpty());
    }

    void boxesShowAndKeepTheJobOptions()
    {
        QTemporaryDir output;
        WindowUnderTest w;
        QVERIFY(startWithClip(w, output.path(), {{}, {}, {}, "1:05", "", "auto", {}}));
        auto *start = w.control<QLineEdit>(trimStartBox);
        auto *end = w.control<QLineEdit>(trimEndBox);
        auto *crop = w.control<QComboBox>(cropBox);
        QCOMPARE(start->text(), "1:05");
        QCOMPARE(end->text(), "");
        QCOMPARE(crop->currentText(), "auto");
        QCOMPARE(entriesOf(crop), QStringList({"", "auto"}));

        start->selectAll();
        QTest::keyClicks(start, "0:00:02.5");
        QTest::keyClicks(end, "4");
        pickEntry(crop, 0);
        QCOMPARE(w.configuration().jobOptions.trimStart, "0:00:02.5");
        QCOMPARE(w.configuration().jobOptions.trimEnd, "4");
        QCOMPARE(w.configuration().jobOptions.crop, "");
        QTest::keyClicks(crop->lineEdit(), "0:0:8:8");
        QCOMPARE(w.configuration().jobOptions.crop, "0:0:8:8");

        // What cannot be is kept as typed, and its box says why.
        QTest::keyClicks(end, "x");
        QCOMPARE(w.configuration().jobOptions.trimEnd, "4x");
        QCOMPARE(end->toolTip(), "The end \"4x\" is not a time: write seconds (65.5), minutes and seconds (1:05) or "
                                 "hours, minutes and seconds (0:01:05.5).");
        QTest::keyClick(end, Qt::Key_Backspace);
        QVERIFY2(end->toolTip().startsWith("Where the output ends"), qPrintable(end->toolTip()));
        QTest::keyClicks(crop->lineEdit(), ":1");
        QVERIFY2(crop->toolTip().startsWith("The crop \"0:0:8:8:1\" is neither"), qPrintable(crop->toolTip()));

        // A preset brings its own options, none here.
        pickEntry(w.control<QComboBox>(presetList), 0);
        QCOMPARE(start->text(), "");
        QCOMPARE(crop->currentText(), "");
        QCOMPARE(w.configuration().jobOptions.crop, "");
    }

    // The loudness list shows a stored target it lacks; the target size takes effect once
    // its text is a size, and its tooltip tells what is aimed at.
    void loudnessAndTargetSizeBoxesKeepTheJobOptions()
    {
        QTemporaryDir output;
        WindowUnderTest w;
        JobOptions stored;
        stored.loudness = LoudnessTarget {-20, -2};
        stored.targetSizeBytes = 8'000'000;
        QVERIFY(startWithClip(w, output.path(), stored));
        auto *loudness = w.control<QComboBox>(loudnessList);
        auto *size = w.control<QLineEdit>(targetSizeBox);
        QCOMPARE(loudness->currentText(), "-20 LUFS");
        QCOMPARE(size->text(), "8 MB");

        pickEntry(loudness, loudness->findText("-14 LUFS"));
        QCOMPARE(w.configuration().jobOptions.loudness, (LoudnessTarget {-14, -2}));
        pickEntry(loudness, loudness->findText("Off"));
        QCOMPARE(w.configuration().jobOptions.loudness, std::nullopt);

        size->selectAll();
        QTest::keyClicks(size, "700 MiB");
        QCOMPARE(w.configuration().jobOptions.targetSizeBytes, 734'003'200);
        QTest::keyClicks(size, "x");
        QCOMPARE(w.configuration().jobOptions.targetSizeBytes, 734'003'200);
        QVERIFY2(size->toolTip().startsWith("Not a size yet"), qPrintable(size->toolTip()));
        size->selectAll();
        QTest::keyClick(size, Qt::Key_Delete);
        QCOMPARE(w.configuration().jobOptions.targetSizeBytes, std::nullopt);
        QCOMPARE(size->toolTip(), "No target size.");
    }

    // The sample is the middle of the trimmed span, converted as the run would convert
    // it, in a folder of the program's own that goes with the program.
    void aPreviewOpensTheSampleInThePlayer()
    {
        QTemporaryDir output;
        WindowUnderTest w;
        QVERIFY(startWithClip(w, output.path(), {{}, {}, {}, "0.5", "2.5", "0:0:8:8", {}}));
        const QStringList menu = w.pickFromRowMenu(0, "Preview");
        QVERIFY2(menu.contains("Preview"), qPrintable(menu.join(", ")));
        QTRY_VERIFY_WITH_TIMEOUT(!w.desktop.calls.isEmpty(), previewTimeout);
        QCOMPARE(w.desktop.calls.size(), 1);
        QVERIFY2(w.desktop.calls.first().startsWith(openFileCall), qPrintable(w.desktop.calls.first()));
        const QString sample = w.desktop.calls.first().mid(openFileCall.size());
        const QString folder = QFileInfo(sample).path();
        QVERIFY2(folder.startsWith(QDir::tempPath() + "/tavrinmc-preview-"), qPrintable(sample));
        QCOMPARE(QFileInfo(sample).fileName(), "clip.avi");

        const MediaRecord written = probedRow("sample", sample).media;
        QVERIFY(written.durationMicroseconds);
        QVERIFY2(qAbs(*written.durationMicroseconds - 2000000) <= 100000,
                 qPrintable(QString::number(*written.durationMicroseconds)));
        QStringList streams;
        for (const MediaStream &stream : written.streams)
            streams << QStringLiteral("%1 %2x%3").arg(stream.codec).arg(stream.width).arg(stream.height);
        QCOMPARE(streams, QStringList({"mpeg4 48x48", "mp3 0x0"}));
        // Neither the output folder nor the row is touched.
        QCOMPARE(QDir(output.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        QCOMPARE(w.files().rows().at(0).rowState, RowState::Ready);

        w.actions().stopPreviews();
        QVERIFY(!QFileInfo::exists(folder));
    }

    // ffmpeg fails: its words are told, and nothing is opened.
    void aFailedPreviewSaysWhy()
    {
        QTemporaryDir output;
        WindowUnderTest w;
        QVERIFY(startWithClip(w, output.path(), {}));
        const EnvironmentOverride failing(
            "TAVRINMC_FFMPEG", writeStandIn(media.path(), "failing.sh", "echo 'Invalid data found when processing input'; exit 1\n"));
        w.pickFromRowMenu(0, "Preview");
        QTRY_VERIFY_WITH_TIMEOUT(!w.desktop.calls.isEmpty(), previewTimeout);
        QVERIFY2(w.desktop.calls.first().startsWith("message Preview: The preview could not be made.\n\n"),
                 qPrintable(w.desktop.calls.first()));
        QVERIFY2(w.desktop.calls.first().contains("Invalid data found when processing input"),
                 qPrintable(w.desktop.calls.first()));
        QCOMPARE(w.desktop.calls.size(), 1);
    }

    void aPreviewThatCannotBeSaysWhy()
    {
        QTemporaryDir output;
        WindowUnderTest w;
        QVERIFY(startWithClip(w, output.path(), {{}, {}, {}, "9", "", "", {}}));
        w.pickFromRowMenu(0, "Preview");
        QCOMPARE(w.desktop.calls.size(), 1);
        QVERIFY2(w.desktop.calls.first().startsWith("message Preview: The preview could not be made.\n\nThe start (9 s) "
                                                    "is not before the file's end ("),
                 qPrintable(w.desktop.calls.first()));
    }
};

QTEST_MAIN(PreviewTest)
#include "tst_preview.moc"
