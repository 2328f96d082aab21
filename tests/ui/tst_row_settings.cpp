// Rows with settings of their own, as the user gives and takes them in the main window:
// the list's actions on selected rows, the status that tells a row's own format, and
// runs of the real ffmpeg that convert each row with its own settings or the panel's.

#include "PanelChoice.h"
#include "TestSupport.h"
#include "WindowUnderTest.h"

#include "app/ControlIds.h"
#include "catalogue/OutputFormats.h"
#include "engine/batch/JobScheduler.h"
#include "list/MediaProbe.h"

#include <QAction>
#include <QFile>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int runTimeout = 60000;

int formatOf(QStringView key)
{
    return findFormatByKey(key).value_or(-1);
}

// Selects exactly these rows, as a click and Ctrl+clicks do.
void selectRows(WindowUnderTest &w, const QList<int> &rows)
{
    QItemSelectionModel *selection = w.list().selectionModel();
    selection->clearSelection();
    for (int row : rows)
        selection->select(w.files().index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Chooses the entry of the rows' menu, opened on the first selected row; an entry shown
// disabled does nothing.
void chooseRowAction(WindowUnderTest &w, const QString &text)
{
    const QList<int> selected = w.list().selectedRows();
    QVERIFY(!selected.isEmpty());
    const QStringList shown = w.pickFromRowMenu(selected.first(), text);
    QVERIFY2(shown.contains(text) || shown.contains("(" + text + ")"), qPrintable("no row action " + text + " in " + shown.join(", ")));
}

QStringList statuses(WindowUnderTest &w)
{
    QStringList shown;
    for (int row = 0; row < w.files().rowCount(); ++row)
        shown << w.files().index(row, statusColumn).data().toString();
    return shown;
}

void runToTheEnd(WindowUnderTest &w)
{
    w.click(ControlId::conversionButton);
    QVERIFY(w.window().scheduler().isRunActive());
    QTRY_VERIFY_WITH_TIMEOUT(!w.window().scheduler().isRunActive(), runTimeout);
}

} // namespace

class RowSettingsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir media;
    QStringList clips;

private slots:
    void initTestCase()
    {
        QVERIFY(media.isValid());
        for (const QString name : {"a", "b", "c"})
            clips << makeTestClip(media.path(), name + QStringLiteral(".mov"), 1);
        QVERIFY(!clips.contains(QString()));
    }

    void rowsConvertWithTheirOwnSettings()
    {
        QTemporaryDir output;
        WindowUnderTest w;
        w.startWith(aviChoices(output.path(), "64", "48"));
        for (const QString &clip : clips)
            w.files().appendRow(probedRow(QFileInfo(clip).fileName(), clip));

        makePanelChoice(w, formatOf(u"mp3"), "preselection");
        selectRows(w, {0, 2});
        chooseRowAction(w, "Apply Current Settings");
        // Where the panel shows the same format, nothing is said.
        QCOMPARE(statuses(w), QStringList({"Ready", "Ready", "Ready"}));
        makePanelChoice(w, formatOf(u"avi"), "preselection");
        QCOMPARE(statuses(w), QStringList({"Ready → MP3", "Ready", "Ready → MP3"}));
        selectRows(w, {2});
        chooseRowAction(w, "Forget Own Settings");
        QCOMPARE(statuses(w), QStringList({"Ready → MP3", "Ready", "Ready"}));

        runToTheEnd(w);
        QCOMPARE(statuses(w), QStringList({"Completed", "Completed", "Completed"}));
        const QStringList outputs {output.filePath("a.mp3"), output.filePath("b.avi"), output.filePath("c.avi")};
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(w.files().rows().at(row).outputPath, outputs[row]);
            QVERIFY2(!probeMedia(outputs[row]).durationText.isEmpty(), qPrintable(outputs[row]));
        }
        // The MP3 row took the panel's MP3 settings: sound alone.
        QVERIFY(!probeMedia(outputs[0]).mediaInfo.contains("Video"));

        // Converted again, the outputs take free names beside the first ones.
        selectRows(w, {0, 1});
        chooseRowAction(w, "Convert Again");
        QCOMPARE(statuses(w), QStringList({"Ready → MP3", "Ready", "Completed"}));
        runToTheEnd(w);
        QCOMPARE(statuses(w), QStringList({"Completed", "Completed", "Completed"}));
        for (int row = 0; row < 2; ++row) {
            const QString again = w.files().rows().at(row).outputPath;
            QVERIFY2(again != outputs[row] && QFileInfo(again).suffix() == QFileInfo(outputs[row]).suffix(),
                     qPrintable(again));
            QVERIFY(QFile::exists(outputs[row]));
            QVERIFY2(!probeMedia(again).durationText.isEmpty(), qPrintable(again));
        }
    }

    // A converting row keeps what it converts with; a row that could not be described
    // cannot go again.
    void convertingAndUnsupportedRowsStayAsTheyAre()
    {
        QTemporaryDir output;
        WindowUnderTest w;
        w.startWith(aviChoices(output.path(), "64", "48"));
        const quint64 converting = w.files().appendRow(probedRow("a.mov", clips[0]));
        w.files().appendRow(probedRow("missing.avi", media.filePath("missing.avi")));
        w.files().startRow(converting, output.filePath("a.avi"));
        makePanelChoice(w, formatOf(u"mp3"), "preselection");

        selectRows(w, {0, 1});
        chooseRowAction(w, "Apply Current Settings");
        chooseRowAction(w, "Convert Again");

        QVERIFY(!w.files().rows().at(0).ownJob);
        QVERIFY(w.files().rows().at(1).ownJob);
        QCOMPARE(w.files().rows().at(0).rowState, RowState::Converting);
        QCOMPARE(statuses(w).at(1), QString("Unsupported"));
    }
};

QTEST_MAIN(RowSettingsTest)
#include "tst_row_settings.moc"
