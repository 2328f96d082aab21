// The lines a run is told in: a live line must never be wider than the terminal, or the
// redraw in place loses count of its lines; the speed is ffmpeg's, from the row's pace.

#include "cli/ReportTexts.h"

#include <QTest>

namespace {

// Builds a row in the middle of its conversion. An empty latest goes to the pace as it is and
// stands for a report that could not be read.
ConversionRow convertingRow(const QString &name, int percent, std::optional<PaceSample> latest)
{
    ConversionRow row;
    row.displayName = name;
    row.rowState = RowState::Converting;
    // liveLineFitsTheWidth turns a percent into seconds done with the same 60, so the two must
    // change together.
    row.durationSeconds = 60;
    row.percent = percent;
    row.pace.add(latest);
    return row;
}

} // namespace

class ReportTextsTest : public QObject
{
    Q_OBJECT

private slots:
    void liveLineFitsTheWidth_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("line");

        // 42% of 60 s is 25.2 s done; the 34.8 s left take 17.4 s at 2.0x, shown rounded up as
        // 0:18. The bar fills 8 of its 20 cells.
        QTest::newRow("short name") << "clip.mov" << 42 << 79
                                    << "clip.mov  [########............]  42%  2.0x  0:18 left";
        // Everything after the name takes 46 columns, which leaves 14 of the 60: the ellipsis and
        // the last 13 characters of the name.
        QTest::newRow("long name, its end kept")
            << "a very long name of a holiday film from last summer.mov" << 42 << 60
            << "\u2026st summer.mov  [########............]  42%  2.0x  0:18 left";
        // 130% is 78 s done of 60. The number is shown as it is, but the bar stops at its 20 cells
        // and the time left becomes a dash.
        QTest::newRow("past the end") << "clip.mov" << 130 << 79
                                      << "clip.mov  [####################] 130%  2.0x  \u2014 left";
    }

    void liveLineFitsTheWidth()
    {
        QFETCH(QString, name);
        QFETCH(int, percent);
        QFETCH(int, width);
        QFETCH(QString, line);
        // Converting at twice real time, for a minute of media.
        const double done = percent * 60 / 100.0;
        const ConversionRow row = convertingRow(name, percent, PaceSample {done / 2, done});
        const QString live = liveLine(row, width);
        QCOMPARE(live, line);
        // size() counts UTF-16 units. They equal columns here, since the names are ASCII and the
        // ellipsis and the dash take one unit each.
        QVERIFY(live.size() <= width);
    }

    void speedIsMediaPerSecond_data()
    {
        QTest::addColumn<std::optional<PaceSample>>("latest");
        QTest::addColumn<QString>("speed");
        // The sample holds the time passed first, then the media done: 10 s of media in 4 s make
        // 2.5x.
        QTest::newRow("faster than real time") << std::optional(PaceSample {4, 10}) << "2.5x";
        QTest::newRow("slower") << std::optional(PaceSample {10, 3}) << "0.3x";
        // With zero time passed there is nothing to divide by, so a dash is expected and not a
        // number.
        QTest::newRow("no time passed yet") << std::optional(PaceSample {0, 0}) << "\u2014";
        QTest::newRow("report could not be read") << std::optional<PaceSample>() << "\u2014";
    }

    void speedIsMediaPerSecond()
    {
        QFETCH(std::optional<PaceSample>, latest);
        QFETCH(QString, speed);
        QCOMPARE(speedText(convertingRow("clip.mov", 10, latest)), speed);
    }
};

QTEST_GUILESS_MAIN(ReportTextsTest)
#include "tst_report_texts.moc"
