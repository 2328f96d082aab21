/*
 * Checks how picking a format, the whole lists or a codec changes a Configuration, and how a codec
 * that can't work is replaced. Each row starts from storedPanelChoices(), applies one pick or one
 * call of settleCodec(), and compares the indexes and the option fields with the expected ones. A
 * predicate built from a list of positions stands in for the real test of a codec, so the rows
 * decide which codecs work.
 */
#include "TestSupport.h"
#include "settings/PanelPicks.h"

#include <QTest>

#include <functional>

namespace {

// Positions in the format list, as stored in formatIndex.
constexpr int threeGp = 1;
constexpr int avi = 8;

// AVI's own video list: 1 MPEG4 (preselected), 5 H261, 8 H264.
constexpr int aviH261 = 5;
constexpr int aviH264 = 8;

// The first four fields belong to the video and the last three to the audio; the tests split them
// with first(4) and sliced(4). Each value differs from its counterpart in aviPreselection, so a
// field that wrongly stays or changes is noticed.
const QStringList storedFields {"640", "480", "29.97", "1200", "4", "48000", "192"};
const QStringList aviPreselection {"", "", "25", "800", "3", "44100", "128"};
// The fifth field is "0" when nothing is preselected, while the others are empty.
const QStringList nothingPreselected {"", "", "", "", "0", "", ""};

using Pick = std::function<void(Configuration &)>;

} // namespace

// Needed for these types to serve as test columns. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(Configuration)
Q_DECLARE_METATYPE(Pick)
Q_DECLARE_METATYPE(CodecSettling)

class PanelPicksTest : public QObject
{
    Q_OBJECT

private slots:
    void picksChangeTheChoicesAsThePanelDoes_data()
    {
        QTest::addColumn<Configuration>("before");
        QTest::addColumn<Pick>("pick");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("showAll");
        QTest::addColumn<int>("videoCodec");
        QTest::addColumn<int>("audioCodec");
        QTest::addColumn<QStringList>("fields");

        // The explicit reference return matters: QTestData can't be copied, and the caller goes on
        // streaming the expected columns into the same row.
        const auto row = [](const char *name, const Configuration &before, const Pick &pick) -> QTestData & {
            return QTest::newRow(name) << before << pick;
        };
        row("a format: its first codecs and their values", storedPanelChoices(threeGp, 2, 2, 0),
            [](Configuration &c) { pickFormat(c, avi); })
            << avi << 0 << 1 << 1 << aviPreselection;
        // With showAll set, only the format moves, from 1 to 8; codecs 7 and 5 and all the fields
        // stay.
        row("a format among the whole lists: the format alone", storedPanelChoices(threeGp, 7, 5, 1),
            [](Configuration &c) { pickFormat(c, avi); })
            << avi << 1 << 7 << 5 << storedFields;
        row("show all: the format stays, nothing preselected", storedPanelChoices(avi, aviH261, 2, 0),
            [](Configuration &c) { pickShowAll(c, true); })
            << avi << 1 << 0 << 0 << nothingPreselected;
        // Ends exactly as picking AVI does in the first row: both codecs go from 7 and 5 to 1,
        // with their values.
        row("the own lists again: the format picked again", storedPanelChoices(avi, 7, 5, 1),
            [](Configuration &c) { pickShowAll(c, false); })
            << avi << 0 << 1 << 1 << aviPreselection;
        // Only the four video fields are replaced. The audio keeps "4", "48000" and "192" from the
        // stored fields.
        row("a codec: its values", storedPanelChoices(avi, 1, 1, 0),
            [](Configuration &c) { pickCodec(c, StreamKind::Video, aviH261); })
            << avi << 0 << aviH261 << 1 << QStringList {"352", "288", "25", "", "4", "48000", "192"};
        row("Default: the values stay", storedPanelChoices(avi, 1, 1, 0),
            [](Configuration &c) { pickCodec(c, StreamKind::Audio, 0); })
            << avi << 0 << 1 << 0 << storedFields;
        row("a codec of the whole lists: the values stay", storedPanelChoices(avi, 7, 5, 1),
            [](Configuration &c) { pickCodec(c, StreamKind::Video, 9); })
            << avi << 1 << 9 << 5 << storedFields;
    }

    void picksChangeTheChoicesAsThePanelDoes()
    {
        QFETCH(Configuration, before);
        QFETCH(Pick, pick);

        Configuration c = before;
        pick(c);
        // QTEST compares with the current row's column of that name, so the expected values need
        // no QFETCH.
        QTEST(c.formatIndex, "format");
        QTEST(c.showAll, "showAll");
        QTEST(c.videoCodecIndex, "videoCodec");
        QTEST(c.audioCodecIndex, "audioCodec");
        QTEST(optionFields(c), "fields");
    }

    // "working" lists the positions for which the predicate answers true, and "settled" is the
    // video codec index expected afterwards.
    void aCodecThatCannotWorkGivesWay_data()
    {
        QTest::addColumn<int>("showAll");
        QTest::addColumn<int>("videoCodec");
        QTest::addColumn<QList<int>>("working");
        QTest::addColumn<CodecSettling>("settling");
        QTest::addColumn<int>("settled");
        QTest::addColumn<QStringList>("videoFields");

        const QStringList kept {"640", "480", "29.97", "1200"};
        QTest::newRow("one that works stays")
            << 0 << aviH264 << QList {aviH264} << CodecSettling::Kept << aviH264 << kept;
        // Index 0 turns into 1 before anything is tried. This counts as Kept, not Moved, and the
        // values stay.
        QTest::newRow("Default becomes the first codec") << 0 << 0 << QList {1} << CodecSettling::Kept << 1 << kept;
        // Position 8 fails, and the search starts over from the preselected 1. It reaches 5 before
        // 9, and 0 comes last although it works too.
        QTest::newRow("the first that works after the preselected one, with its values")
            << 0 << aviH264 << QList {0, aviH261, 9} << CodecSettling::Moved << aviH261
            << QStringList {"352", "288", "25", ""};
        QTest::newRow("round the list to Default")
            << 0 << aviH264 << QList {0} << CodecSettling::Moved << 0 << QStringList {"", "", "", ""};
        QTest::newRow("none works: it stays")
            << 0 << aviH264 << QList<int> {} << CodecSettling::NoneWorks << aviH264 << kept;
        // The step from 0 to 1 stands even though the outcome is NoneWorks.
        QTest::newRow("none works: Default still becomes the first codec")
            << 0 << 0 << QList<int> {} << CodecSettling::NoneWorks << 1 << kept;
        QTest::newRow("the whole lists give way without values")
            << 1 << 7 << QList {9, 12} << CodecSettling::Moved << 9 << kept;
        // Here 0 is tried first, so it wins over 9, unlike in the format's own list, where it is
        // the last resort.
        QTest::newRow("the whole lists start from Default")
            << 1 << 7 << QList {0, 9} << CodecSettling::Moved << 0 << kept;
    }

    void aCodecThatCannotWorkGivesWay()
    {
        QFETCH(int, showAll);
        QFETCH(int, videoCodec);
        QFETCH(QList<int>, working);

        Configuration c = storedPanelChoices(avi, videoCodec, 1, showAll);
        const CodecSettling settling =
            settleCodec(c, StreamKind::Video, [&](int position) { return working.contains(position); });
        QTEST(settling, "settling");
        QTEST(c.videoCodecIndex, "settled");
        // Only the video part is compared with the row; the audio part has to equal the stored
        // fields below.
        QTEST(optionFields(c).first(4), "videoFields");
        // The audio choices are not the video's to settle.
        QCOMPARE(c.audioCodecIndex, 1);
        QCOMPARE(optionFields(c).sliced(4), storedFields.sliced(4));
    }
};

// No application object is created, so what these tests call must work without one.
QTEST_APPLESS_MAIN(PanelPicksTest)
#include "tst_panel_picks.moc"
