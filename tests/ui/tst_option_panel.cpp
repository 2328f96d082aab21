/*
 * Drives the option panel of a real window through simulated picks, clicks and typing, and checks
 * both what the controls show and what lands in the stored configuration. Each test builds its own
 * window, may store a configuration before start() so that start-up has something to restore, acts
 * on controls found by their ids, then compares a PanelState record or single configuration
 * fields. Functions ending in _data supply rows, and Qt Test runs the function of the same name
 * once per row, so rows share no window. Tests that pass askedNothing see the plain catalogue; the
 * later ones run with a converter that lacks encoders or muxers, and expect entries to be disabled
 * and choices to move.
 */
#include "TestSupport.h"
#include "WindowUnderTest.h"

#include "app/ControlIds.h"
#include "catalogue/CodecLookup.h"
#include "catalogue/ShowAllLists.h"
#include "catalogue/OutputFormats.h"
#include "engine/converter/ConverterCapabilities.h"
#include "engine/converter/HardwareTrials.h"
#include "ui/FormatListPositions.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A converter that could not be asked, which counts as having everything the catalogue
// names: the panel then shows the catalogue as it is.
const ConverterCapabilities askedNothing;

using namespace ControlId;

// These are format indexes as the configuration stores them, not positions in the format list. The
// two agree up to the separator and differ by one after it, so tests go through pickFormat or
// formatListPosition instead of using them on the list directly.
constexpr int threeGp2 = 0;
constexpr int threeGp = 1;
constexpr int amr = 5;
constexpr int avi = 8;
constexpr int ffm = 11;
constexpr int mp3 = 18;
constexpr int mp4 = 19;
constexpr int yuv4mpegPipe = 35;
constexpr int mkv = 51;
constexpr int webm = 52;
constexpr int mp4Hevc = 53;
constexpr int mp4Av1 = 54;
constexpr int m4a = 55;
constexpr int mka = 57;
constexpr int mkvWithoutReencoding = 58;

// What the panel shows and what it stores, in one comparable record.
struct PanelState
{
    // The texts up to audioBitrate are what the controls display, while fields holds what is
    // stored. The two can differ on purpose: with the "Default" video codec the size box is empty
    // while the fields still hold 176 and 144.
    QString videoCodec;
    QString audioCodec;
    bool videoGroup = true;
    bool audioGroup = true;
    QString frameSize;
    QString frameRate;
    QString videoBitrate;
    QString channels;
    QString sampleRate;
    QString audioBitrate;
    // The option fields of the configuration.
    QStringList fields;

    // QCOMPARE needs this operator. Being defaulted, it takes in a newly added member by itself,
    // but toString and panelState have to be extended by hand.
    bool operator==(const PanelState &) const = default;
};

// QCOMPARE calls this to print both sides when they differ. Qt Test frees the result with
// delete[], so it must come from qstrdup and not point into a temporary.
char *toString(const PanelState &s)
{
    // The first arg call fills %1 to %9 in one pass and the second fills the two places left, %10
    // and %11. The order of the arguments therefore has to follow the order of the numbers in the
    // text.
    const QString text =
        QStringLiteral("video %1 (%2), audio %3 (%4); boxes [%5|%6|%7|%8|%9|%10]; fields [%11]")
            .arg(s.videoCodec, s.videoGroup ? "on" : "off", s.audioCodec, s.audioGroup ? "on" : "off",
                 s.frameSize, s.frameRate, s.videoBitrate, s.channels, s.sampleRate)
            .arg(s.audioBitrate, s.fields.join(u'|'));
    return qstrdup(qPrintable(text));
}


// Takes a snapshot of the panel. The enabled state of a codec list stands for its whole group
// here; verifyGroupsWhole is what checks that the other boxes of the group agree with it.
PanelState panelState(WindowUnderTest &w)
{
    const auto text = [&](int id) { return w.control<QComboBox>(id)->currentText(); };
    // The values fill PanelState by position, so this order must match the order in which its
    // members are declared. Swapping two texts here would still compile and would only show up as
    // confusing comparisons.
    return {text(videoCodecList),
            text(audioCodecList),
            w.control<QComboBox>(videoCodecList)->isEnabled(),
            w.control<QComboBox>(audioCodecList)->isEnabled(),
            text(frameSizeBox),
            text(frameRateBox),
            text(videoBitrateBox),
            text(channelsList),
            text(sampleRateBox),
            text(audioBitrateBox),
            optionFields(w.configuration())};
}

// The controls of a group are enabled and disabled together.
void verifyGroupsWhole(WindowUnderTest &w)
{
    // The codec list sets the expected state for the rest of its group. A failing QCOMPARE returns
    // from this helper only: the failure is recorded, but the calling test goes on, which is why
    // the tests call it last.
    const bool video = w.control<QComboBox>(videoCodecList)->isEnabled();
    for (int id : {frameSizeBox, frameRateBox, videoBitrateBox})
        QCOMPARE(w.control<QComboBox>(id)->isEnabled(), video);
    const bool audio = w.control<QComboBox>(audioCodecList)->isEnabled();
    for (int id : {channelsList, sampleRateBox, audioBitrateBox})
        QCOMPARE(w.control<QComboBox>(id)->isEnabled(), audio);
    QVERIFY(w.control<QComboBox>(formatList)->isEnabled());
    QVERIFY(w.control<QCheckBox>(showAllBox)->isEnabled());
}

// Where the line edit draws its cursor.
int cursorX(const QLineEdit &edit)
{
    // The position is in the line edit's own coordinates and moves with its scrolling. That lets
    // typingStopsAtTheVisibleWidth notice scrolled text: once the text scrolls, the cursor's
    // distance from its empty position no longer equals the width of the text.
    return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
}

// Sends real key events, so the text passes through whatever the line edit does with typing,
// unlike setEditText, which sets it directly. Nothing is erased first: the caller empties the box
// if the old text must go. The box has to be editable, or lineEdit() is null.
void typeInto(QComboBox *box, const QString &text)
{
    QTest::keyClicks(box->lineEdit(), text);
}

bool isEntryEnabled(const QComboBox *box, int position)
{
    // Being enabled is a flag of the model's item and not of the box, so a list can be usable as a
    // whole and still have entries that cannot be taken.
    return box->model()->index(position, 0).flags().testFlag(Qt::ItemIsEnabled);
}

// The labels of the entries that are shown disabled.
// Among the entries the list offers: a hardware encoder that did not pass its trial is none.
QStringList disabledEntries(const QComboBox *box)
{
    // The labels come in list order, so the expected lists in the data rows must be in that order
    // too, and todaysCodecsTheConverterLacksAreDisabled can rely on last() being the lowest
    // disabled entry.
    QStringList disabled;
    for (int position = 0; position < box->count(); ++position) {
        if (isEntryOffered(box, position) && !isEntryEnabled(box, position))
            disabled << box->itemText(position);
    }
    return disabled;
}

// Picks the format's entry of the "Media Format" list.
void pickFormat(WindowUnderTest &w, int format)
{
    // The separator takes up a place in the list but is no format. Index 8 (avi) is found at
    // position 8, while index 51 (mkv), the first one after the separator, is found at position
    // 52.
    pickEntry(w.control<QComboBox>(formatList), formatListPosition(format));
}

QString tooltipOf(const QComboBox *box, int position)
{
    // The tooltip carries the reason why an entry is disabled. An entry that can work has none,
    // which reads as an empty string here.
    return box->itemData(position, Qt::ToolTipRole).toString();
}

} // namespace

// The counterpart for whole configurations, used when two of them are compared. It prints the
// indexes and the show-all flag beside the option fields, because two configurations can differ in
// an index alone.
char *toString(const Configuration &c)
{
    return qstrdup(qPrintable(QStringLiteral("format %1, codecs %2/%3, show all %4, fields [%5]")
                                  .arg(c.formatIndex)
                                  .arg(c.videoCodecIndex)
                                  .arg(c.audioCodecIndex)
                                  .arg(c.showAll)
                                  .arg(optionFields(c).join(u'|'))));
}

// Makes both types usable as columns of test data, in addColumn and QFETCH.
Q_DECLARE_METATYPE(PanelState)
Q_DECLARE_METATYPE(Configuration)

class OptionPanelTest : public QObject
{
    Q_OBJECT

private slots:
    void firstStartShowsTheDefaults()
    {
        WindowUnderTest w({}, askedNothing);
        w.start();

        // Every format, and the separator before the formats added to the first catalogue.
        const QComboBox *formats = w.control<QComboBox>(formatList);
        // One entry more than there are formats, because of the separator. It stands at position
        // classicFormatCount, right after the last format of the first catalogue, and is disabled
        // so that it cannot be chosen.
        QCOMPARE(formats->count(), outputFormatCount + 1);
        QCOMPARE(formats->itemText(classicFormatCount - 1), QString("ALAW (PCM A LAW) (.raw)"));
        QCOMPARE(formats->itemData(classicFormatCount, Qt::AccessibleDescriptionRole).toString(),
                 QString("separator"));
        QVERIFY(!isEntryEnabled(formats, classicFormatCount));
        QCOMPARE(formats->itemText(classicFormatCount + 1), QString("MKV (Matroska Video) (.mkv)"));
        QCOMPARE(formats->itemText(formats->count() - 1), QString("MP4 H.264 (.mp4)"));
        QCOMPARE(w.control<QComboBox>(formatList)->currentText(), QString("3GP (.3gp)"));
        QVERIFY(!w.control<QCheckBox>(showAllBox)->isChecked());
        // The last list is in the order of optionFields: width, height, frame rate, video bitrate,
        // channels, sample rate, audio bitrate. Channels are stored as the position of the entry
        // and not as its text: in "Default", "No Audio", "Mono", "Stereo", "Surround", Mono is 2.
        const PanelState expected {"H263", "AMR NB", true, true, "176x144", "15", "144", "Mono", "8000", "12.2",
                                   {"176", "144", "15", "144", "2", "8000", "12.2"}};
        QCOMPARE(panelState(w), expected);
        // The size box shows the stored size although no entry is selected.
        QCOMPARE(entriesOf(w.control<QComboBox>(frameSizeBox)), QStringList({"176x144", "128x96", "352x288"}));
        // The first entry reads 176x144 as well, yet it is not the current one: the stored size is
        // shown as edited text. A check of currentIndex would therefore say nothing about the size
        // in use.
        QCOMPARE(w.control<QComboBox>(frameSizeBox)->currentIndex(), -1);
        QCOMPARE(entriesOf(w.control<QComboBox>(frameRateBox)), QStringList({"15", "11.988", "12.5", "14.985"}));
        QCOMPARE(w.control<QComboBox>(videoBitrateBox)->count(), 121);
        QCOMPARE(entriesOf(w.control<QComboBox>(channelsList)),
                 QStringList({"Default", "No Audio", "Mono", "Stereo", "Surround"}));
        // Filling the controls at start-up must not write back anything that differs from the
        // defaults. A signal handler that stored a value while a list was being filled would show
        // up here.
        QCOMPARE(w.configuration(), Configuration());
        verifyGroupsWhole(w);
    }

    void theArrowKeysStepOverTheSeparator()
    {
        WindowUnderTest w({}, askedNothing);
        w.start();
        QComboBox *formats = w.control<QComboBox>(formatList);
        // Starts on the last entry before the separator. Down has to pass over the disabled entry
        // and land two positions further, while the stored index grows by just one, from
        // classicFormatCount - 1 to classicFormatCount. Up goes the same way back.
        pickFormat(w, classicFormatCount - 1);
        QTest::keyClick(formats, Qt::Key_Down);
        QCOMPARE(formats->currentText(), QString("MKV (Matroska Video) (.mkv)"));
        QCOMPARE(w.configuration().formatIndex, classicFormatCount);
        QCOMPARE(w.control<QComboBox>(videoCodecList)->currentText(), QString("H.264"));
        QTest::keyClick(formats, Qt::Key_Up);
        QCOMPARE(w.configuration().formatIndex, classicFormatCount - 1);
        QCOMPARE(formats->currentText(), QString("ALAW (PCM A LAW) (.raw)"));
    }

    void pickingAFormatPresetsItsCodecs_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<PanelState>("expected");
        QTest::addColumn<QStringList>("videoCodecs");

        // An empty last column means that the list of video codecs is not compared for this row.
        // AVI presets no frame size, so the 176x144 of the first start must be gone from the box
        // and from both fields.
        QTest::newRow("AVI") << avi
                             << PanelState {"MPEG4", "MP3", true, true, "", "25", "800", "Stereo", "44100", "128",
                                            {"", "", "25", "800", "3", "44100", "128"}}
                             << QStringList();
        QTest::newRow("MP3 has no video")
            << mp3
            << PanelState {"Default", "MP3", false, true, "", "", "", "Stereo", "44100", "128",
                           {"", "", "", "", "3", "44100", "128"}}
            << QStringList({"Default"});
        // With both groups off, the fields are emptied as well, so nothing of the format chosen
        // before is carried along. Channels become "0", the position of "Default", and not an
        // empty text.
        QTest::newRow("YUV4MPEG has neither")
            << yuv4mpegPipe
            << PanelState {"Default", "Default", false, false, "", "", "", "Default", "", "",
                           {"", "", "", "", "0", "", ""}}
            << QStringList({"Default"});
        QTest::newRow("3GP2") << threeGp2
                              << PanelState {"MPEG4", "AAC", true, true, "176x144", "25", "144", "Stereo", "22050",
                                             "56", {"176", "144", "25", "144", "3", "22050", "56"}}
                              << QStringList({"Default", "MPEG4", "XviD", "Direct Stream Copy"});
        // A quality level is stored in the video bitrate field as the text it shows, "CRF 23". The
        // long list also names the hardware encoders, since a converter that was not asked counts
        // as having them.
        QTest::newRow("MKV keeps the source's size, rate, channels and sampling")
            << mkv
            << PanelState {"H.264", "AAC", true, true, "", "", "CRF 23", "Default", "", "160",
                           {"", "", "", "CRF 23", "0", "", "160"}}
            << QStringList({"Default", "H.264", "H.265/HEVC", "AV1", "VP9", "Direct Stream Copy", "H.264 (VAAPI)", "H.264 (Quick Sync)", "H.264 (NVENC)", "HEVC (VAAPI)", "HEVC (Quick Sync)", "HEVC (NVENC)", "AV1 (VAAPI)", "AV1 (Quick Sync)", "AV1 (NVENC)", "VP9 (VAAPI)", "VP9 (Quick Sync)"});
        QTest::newRow("WebM") << webm
                              << PanelState {"VP9", "Opus", true, true, "", "", "CRF 31", "Default", "", "128",
                                             {"", "", "", "CRF 31", "0", "", "128"}}
                              << QStringList({"Default", "VP9", "AV1", "VP9 (VAAPI)", "VP9 (Quick Sync)",
                                              "AV1 (VAAPI)", "AV1 (Quick Sync)", "AV1 (NVENC)"});
        QTest::newRow("M4A has no video")
            << m4a
            << PanelState {"Default", "AAC", false, true, "", "", "", "Default", "", "160",
                           {"", "", "", "", "0", "", "160"}}
            << QStringList({"Default"});
        QTest::newRow("MKV without re-encoding has nothing to choose")
            << mkvWithoutReencoding
            << PanelState {"Default", "Default", false, false, "", "", "", "Default", "", "",
                           {"", "", "", "", "0", "", ""}}
            << QStringList({"Default"});
    }

    void pickingAFormatPresetsItsCodecs()
    {
        QFETCH(int, format);
        QFETCH(PanelState, expected);
        QFETCH(QStringList, videoCodecs);

        WindowUnderTest w({}, askedNothing);
        w.start();
        pickFormat(w, format);

        QCOMPARE(w.configuration().formatIndex, format);
        QCOMPARE(panelState(w), expected);
        // Guards against comparing with the empty list, which stands for "not given" in the rows
        // and not for a list without entries.
        if (!videoCodecs.isEmpty())
            QCOMPARE(entriesOf(w.control<QComboBox>(videoCodecList)), videoCodecs);
        verifyGroupsWhole(w);
    }

    void defaultCodecKeepsTheStoredValues_data()
    {
        QTest::addColumn<int>("codecList");
        QTest::addColumn<PanelState>("expected");

        // The video boxes go blank but stay enabled, and the fields keep 176, 144, 15 and 144.
        // Showing nothing and storing nothing are separate things here, so clearing a box from
        // code must not reach the configuration.
        QTest::newRow("video") << videoCodecList
                               << PanelState {"Default", "AMR NB", true, true, "", "", "", "Mono", "8000", "12.2",
                                              {"176", "144", "15", "144", "2", "8000", "12.2"}};
        QTest::newRow("audio") << audioCodecList
                               << PanelState {"H263", "Default", true, true, "176x144", "15", "144", "Default", "",
                                              "", {"176", "144", "15", "144", "2", "8000", "12.2"}};
    }

    void defaultCodecKeepsTheStoredValues()
    {
        QFETCH(int, codecList);
        QFETCH(PanelState, expected);

        WindowUnderTest w({}, askedNothing);
        w.start();
        pickEntry(w.control<QComboBox>(codecList), 0);

        QCOMPARE(panelState(w), expected);
        // Picks two boxes of the group whose codec was set to "Default". Their lists must be empty
        // too, not just their texts, since there is no particular codec whose values they could
        // offer.
        const int emptied = codecList == videoCodecList ? frameSizeBox : sampleRateBox;
        QCOMPARE(w.control<QComboBox>(emptied)->count(), 0);
        QCOMPARE(w.control<QComboBox>(codecList == videoCodecList ? frameRateBox : audioBitrateBox)->count(), 0);
    }

    void pickingACodecPresetsItsValues()
    {
        WindowUnderTest w({}, askedNothing);
        w.start();
        pickFormat(w, avi);
        const int h264 = int(entriesOf(w.control<QComboBox>(videoCodecList)).indexOf("H264"));
        // Rules out two cases at once: -1, if the label is not in the list, and 0, which is
        // "Default". The label is "H264" here; the codec of the formats added later reads "H.264".
        QVERIFY(h264 > 0);
        pickEntry(w.control<QComboBox>(videoCodecList), h264);

        QCOMPARE(w.configuration().videoCodecIndex, h264);
        // The new codec replaces the 800 that AVI's preselected MPEG4 had brought, in the box and
        // in the configuration. The audio checks further down make sure that a change of the video
        // codec presets its own group only.
        QCOMPARE(panelState(w).videoBitrate, QString("1400"));
        QCOMPARE(w.configuration().videoBitrate, QString("1400"));
        QCOMPARE(w.configuration().frameRate, QString("25"));
        // The audio side is left alone.
        QCOMPARE(panelState(w).audioCodec, QString("MP3"));
        QCOMPARE(w.configuration().audioBitrate, QString("128"));
    }

    void qualityLevelsLeadTheBitrateList()
    {
        WindowUnderTest w({}, askedNothing);
        w.start();
        QComboBox *bitrates = w.control<QComboBox>(videoBitrateBox);
        const int bitrateCount = int(videoBitrateList.size());
        pickFormat(w, mkv);
        // Looks at six entries to see the seam: five quality levels, then "64", the first plain
        // bitrate. The count afterwards shows that the whole bitrate list follows the levels.
        QCOMPARE(entriesOf(bitrates).first(6),
                 QStringList({"CRF 18", "CRF 20", "CRF 23", "CRF 26", "CRF 28", "64"}));
        QCOMPARE(bitrates->count(), 5 + bitrateCount);

        // Each encoder its own levels, preselecting its recommended one.
        pickEntry(w.control<QComboBox>(videoCodecList), 2);
        // Position 2 is H.265/HEVC, with four levels instead of five, so "64" moves up to the
        // fifth place. The levels of the codec before must be removed and not merely added to.
        QCOMPARE(entriesOf(bitrates).first(5), QStringList({"CRF 22", "CRF 25", "CRF 28", "CRF 31", "64"}));
        QCOMPARE(bitrates->currentText(), QString("CRF 28"));
        QCOMPARE(w.configuration().videoBitrate, QString("CRF 28"));

        // A level is picked like a bitrate, and a bitrate after it.
        pickEntry(bitrates, 0);
        QCOMPARE(w.configuration().videoBitrate, QString("CRF 22"));
        // Skips the four HEVC levels and takes the third plain bitrate, "128". A stored list
        // position would be wrong as soon as the number of levels changed, so it is the text that
        // counts.
        pickEntry(bitrates, 4 + 2);
        QCOMPARE(w.configuration().videoBitrate, QString("128"));

        // A copy has no levels; neither has a codec of the first catalogue.
        pickEntry(w.control<QComboBox>(videoCodecList), 5);
        // Position 5 is "Direct Stream Copy". The levels go away, and the text must go with them,
        // or the "128" picked before would remain in the box for a copied stream.
        QCOMPARE(bitrates->count(), bitrateCount);
        QCOMPARE(bitrates->currentText(), QString());
        pickFormat(w, mp4Av1);
        QCOMPARE(bitrates->itemText(2), QString("CRF 35"));
        pickFormat(w, avi);
        QCOMPARE(bitrates->count(), bitrateCount);
        QCOMPARE(bitrates->itemText(0), QString("64"));
        QCOMPARE(bitrates->currentText(), QString("800"));
    }

    void picksAreStoredAsTheEntryReads_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("stored");

        // Field positions as optionFields lists them.
        QTest::newRow("frame rate") << frameRateBox << 2 << 2 << "12.5";
        QTest::newRow("video bitrate") << videoBitrateBox << 0 << 3 << "64";
        QTest::newRow("video bitrate, last") << videoBitrateBox << 120 << 3 << "9984";
        QTest::newRow("channels") << channelsList << 4 << 4 << "4";
        // Picks "352x288" and looks at field 0, the width, so "352" is what remains of the entry's
        // text. Field 1 would hold the height.
        QTest::newRow("size") << frameSizeBox << 2 << 0 << "352";
        QTest::newRow("sample rate") << sampleRateBox << 0 << 5 << "8000";
        QTest::newRow("audio bitrate") << audioBitrateBox << 1 << 6 << "4.75";
    }

    void picksAreStoredAsTheEntryReads()
    {
        QFETCH(int, box);
        QFETCH(int, position);
        QFETCH(int, field);
        QFETCH(QString, stored);

        WindowUnderTest w({}, askedNothing);
        w.start();
        QComboBox *control = w.control<QComboBox>(box);
        // Read before the pick, so that the last check compares with the entry as it was offered.
        // What is stored may differ from it: picking "Surround" stores "4" but must go on showing
        // "Surround".
        const QString entry = control->itemText(position);
        pickEntry(control, position);
        QCOMPARE(optionFields(w.configuration()).at(field), stored);
        QCOMPARE(control->currentText(), entry);
    }

    void pickedSizesSplitAtTheirX()
    {
        WindowUnderTest w({}, askedNothing);
        w.start();
        pickFormat(w, avi);
        QComboBox *sizes = w.control<QComboBox>(frameSizeBox);
        // AVI's size list starts with an empty entry, which the end of this test picks. The list
        // of the first start has none; it begins with 176x144.
        QCOMPARE(sizes->itemText(0), QString());

        const int vga = int(entriesOf(sizes).indexOf("640x480"));
        QVERIFY(vga > 0);
        pickEntry(sizes, vga);
        QCOMPARE(w.configuration().frameWidth, QString("640"));
        QCOMPARE(w.configuration().frameHeight, QString("480"));

        // The empty entry empties both, as emptying the text does.
        pickEntry(sizes, 0);
        QCOMPARE(w.configuration().frameWidth, QString());
        QCOMPARE(w.configuration().frameHeight, QString());
    }

    void typedSizes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");

        QTest::newRow("plain") << "320x240" << "320" << "240";
        QTest::newRow("leading zeros") << "0320x0240" << "320" << "240";
        // Both halves are stored as whole numbers: the fraction is cut off and leading zeros
        // disappear, while the text in the box stays as typed. A minus sign is kept, as the next
        // row shows.
        QTest::newRow("fraction cut") << "12.5x10" << "12" << "10";
        QTest::newRow("negative width") << "-16x9" << "-16" << "9";
        // From here on the texts do not make a size, so the configuration keeps 176x144 while the
        // box shows what was typed. The separator has to be a small x, both halves must be there,
        // the width has to be a number and the height must not be zero.
        QTest::newRow("capital X") << "320X240" << "176" << "144";
        QTest::newRow("no width") << "x240" << "176" << "144";
        QTest::newRow("no height") << "320x" << "176" << "144";
        QTest::newRow("zero height") << "320x0" << "176" << "144";
        QTest::newRow("letters") << "abcx10" << "176" << "144";
    }

    void typedSizes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, width);
        QFETCH(QString, height);

        WindowUnderTest w({}, askedNothing);
        w.start();
        QComboBox *box = w.control<QComboBox>(frameSizeBox);
        // Emptied by the program, so the stored 176x144 stays while the user types.
        box->setEditText(QString());
        typeInto(box, typed);
        QCOMPARE(box->currentText(), typed);
        QCOMPARE(w.configuration().frameWidth, width);
        QCOMPARE(w.configuration().frameHeight, height);
    }

    // No option value holds a blank or a control character: typed, they do not go in,
    // so that a typed value never becomes several ffmpeg arguments.
    void blanksCannotBeTyped_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");

        QTest::newRow("frame size") << frameSizeBox << " 32 x 24" << "32x24";
        QTest::newRow("frame rate") << frameRateBox << "2 5" << "25";
        // A tab counts as a blank too. Only the character itself is dropped and the typing goes on
        // after it, so "8", tab, "00" ends up as "800".
        QTest::newRow("video bitrate") << videoBitrateBox << "8\t00" << "800";
        QTest::newRow("sample rate") << sampleRateBox << "44 100" << "44100";
        QTest::newRow("audio bitrate") << audioBitrateBox << " 96 " << "96";
        // A quality level's blank parts the word from its number and stays.
        QTest::newRow("quality level") << videoBitrateBox << "CRF 20" << "CRF 20";
        // The first blank belongs to the quality form and stays, the second stands inside the
        // number and is dropped. What is allowed depends on the text before the cursor and not on
        // the character alone.
        QTest::newRow("blank in a quality level's number") << videoBitrateBox << "CRF 2 0" << "CRF 20";
        // The quality form belongs to the video bitrate alone.
        QTest::newRow("quality form in the frame rate") << frameRateBox << "CRF 25" << "CRF25";
        QTest::newRow("quality form in the sample rate") << sampleRateBox << "CRF 1" << "CRF1";
    }

    void blanksCannotBeTyped()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);

        WindowUnderTest w({}, askedNothing);
        w.start();
        QComboBox *edited = w.control<QComboBox>(box);
        edited->setEditText(QString());
        typeInto(edited, typed);
        QCOMPARE(edited->currentText(), shown);
        const Configuration &c = w.configuration();
        // The channels are missing from this loop because they are stored as a list position and
        // not typed. The video bitrate has a test function of its own below, as it may hold the
        // one blank of "CRF 20", which the other fields must not.
        for (const QString &field : {c.frameWidth, c.frameHeight, c.frameRate, c.sampleRate, c.audioBitrate})
            QVERIFY2(isTypeableOptionText(field), qPrintable(field));
        QVERIFY2(isTypeableVideoBitrateText(c.videoBitrate), qPrintable(c.videoBitrate));
    }

    void emptyingTheSizeEmptiesBoth()
    {
        WindowUnderTest w({}, askedNothing);
        w.start();
        QComboBox *box = w.control<QComboBox>(frameSizeBox);
        // Erasing by typing clears the stored size. That is the difference from typedSizes, where
        // the program empties the box and 176x144 stays, and from a half-typed size such as
        // "320x", which changes nothing.
        eraseTyping(box);
        QCOMPARE(w.configuration().frameWidth, QString());
        QCOMPARE(w.configuration().frameHeight, QString());
    }

    void typedTextsAreStoredWithoutATest_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("field");

        QTest::newRow("video bitrate with a fraction") << videoBitrateBox << "12.5" << 3;
        QTest::newRow("frame rate") << frameRateBox << "23.976" << 2;
        // The text is stored as it stands, even where it is no number. The panel limits which
        // characters can be typed, not what they mean.
        QTest::newRow("sample rate, not a number") << sampleRateBox << "high" << 5;
        QTest::newRow("audio bitrate") << audioBitrateBox << "96" << 6;
        QTest::newRow("erased") << audioBitrateBox << "" << 6;
        // The list holds "128", which an editable box with a completer could fill in after "12".
        // The stored text must be the two characters typed.
        QTest::newRow("the start of an entry is not completed") << videoBitrateBox << "12" << 3;
    }

    void typedTextsAreStoredWithoutATest()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(int, field);

        WindowUnderTest w({}, askedNothing);
        w.start();
        QComboBox *control = w.control<QComboBox>(box);
        // Counted before typing, because an editable QComboBox by default inserts its text as a
        // new entry when Enter is pressed. The count after the key press has to be the same.
        const int entries = control->count();
        eraseTyping(control);
        typeInto(control, typed);
        QCOMPARE(optionFields(w.configuration()).at(field), typed);
        QCOMPARE(control->currentText(), typed);

        // Enter neither adds the text to the list nor changes what is stored.
        QTest::keyClick(control->lineEdit(), Qt::Key_Return);
        QCOMPARE(control->count(), entries);
        QCOMPARE(control->currentText(), typed);
        QCOMPARE(optionFields(w.configuration()).at(field), typed);
    }

    void typingStopsAtTheVisibleWidth_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("field");

        QTest::newRow("frame rate") << frameRateBox << 2;
        QTest::newRow("video bitrate") << videoBitrateBox << 3;
        QTest::newRow("sample rate") << sampleRateBox << 5;
        QTest::newRow("audio bitrate") << audioBitrateBox << 6;
    }

    void typingStopsAtTheVisibleWidth()
    {
        QFETCH(int, box);
        QFETCH(int, field);

        WindowUnderTest w({}, askedNothing);
        w.start();
        QComboBox *control = w.control<QComboBox>(box);
        const QLineEdit *edit = control->lineEdit();
        eraseTyping(control);
        // Measured while the box is empty, so it is the offset at which text begins, margins
        // included. The width of the text is later added to it.
        const int emptyCursor = cursorX(*edit);
        // Forty digits, meant to be far more than a box can show. The check below that something
        // was cut off fails if a box is wide enough for them, and the rest of the test would then
        // mean nothing.
        const QString typed = QString("1234567890").repeated(4);
        typeInto(control, typed);

        const QString kept = control->currentText();
        // The text must be cut, but not to nothing. Being shorter than what was typed also makes
        // typed.at(kept.size()) further down a valid access.
        QVERIFY2(!kept.isEmpty() && kept.size() < typed.size(), qPrintable(kept));
        QVERIFY(typed.startsWith(kept));
        QCOMPARE(optionFields(w.configuration()).at(field), kept);
        // The text has not scrolled: the cursor stands right behind it.
        const int textWidth = edit->fontMetrics().horizontalAdvance(kept);
        // One pixel of difference is allowed for rounding. A scrolled text would put the cursor
        // well to the left of where the full width of the text would end.
        QVERIFY(qAbs(cursorX(*edit) - emptyCursor - textWidth) <= 1);
        // And the box is full: the next digit would not have fitted.
        const int digitWidth = edit->fontMetrics().horizontalAdvance(typed.at(kept.size()));
        // Less than two digits' room may be left between the cursor and the edge of the edit. The
        // second digit is slack, since the width of the edit also includes its margins.
        QVERIFY(cursorX(*edit) + 2 * digitWidth > edit->width());
    }

    void showAllOffersTheWholeLists()
    {
        WindowUnderTest w({}, askedNothing);
        w.start();
        QTest::mouseClick(w.control<QCheckBox>(showAllBox), Qt::LeftButton);

        QCOMPARE(w.configuration().showAll, 1);
        // Switching the mode sets the format back to the first one, index 0, although 3GP with
        // index 1 was chosen before. The codecs go to "Default" and the option fields are emptied
        // as well.
        QCOMPARE(w.configuration().formatIndex, 0);
        QCOMPARE(w.control<QComboBox>(formatList)->currentIndex(), 0);
        QCOMPARE(w.control<QComboBox>(videoCodecList)->count(), int(allVideoCodecs.size()));
        QCOMPARE(w.control<QComboBox>(audioCodecList)->count(), int(allAudioCodecs.size()));
        QCOMPARE(w.control<QComboBox>(frameSizeBox)->count(), 21);
        QCOMPARE(w.control<QComboBox>(frameRateBox)->count(), 8);
        QCOMPARE(w.control<QComboBox>(sampleRateBox)->count(), 4);
        QCOMPARE(w.control<QComboBox>(audioBitrateBox)->count(), 19);
        const PanelState nothingChosen {"Default", "Default", true, true, "", "", "", "Default", "", "",
                                        {"", "", "", "", "0", "", ""}};
        QCOMPARE(panelState(w), nothingChosen);

        // Picks change the stored position and nothing else.
        pickFormat(w, avi);
        // In this mode positions count in the whole codec lists and not in those of the format, so
        // the same number can mean another codec once the box is unticked.
        pickEntry(w.control<QComboBox>(videoCodecList), 5);
        pickEntry(w.control<QComboBox>(audioCodecList), 7);
        QCOMPARE(w.configuration().formatIndex, avi);
        QCOMPARE(w.configuration().videoCodecIndex, 5);
        QCOMPARE(w.configuration().audioCodecIndex, 7);
        QCOMPARE(w.control<QComboBox>(videoCodecList)->count(), int(allVideoCodecs.size()));
        // Starts from the state before the picks and changes only the two codec labels. Any preset
        // that a format or codec still brought in this mode would make the comparison fail.
        PanelState picked = nothingChosen;
        picked.videoCodec = w.control<QComboBox>(videoCodecList)->itemText(5);
        picked.audioCodec = w.control<QComboBox>(audioCodecList)->itemText(7);
        QCOMPARE(panelState(w), picked);

        // Back to the format's own lists, from the first format.
        QTest::mouseClick(w.control<QCheckBox>(showAllBox), Qt::LeftButton);
        QCOMPARE(w.configuration().showAll, 0);
        QCOMPARE(w.control<QComboBox>(formatList)->currentText(), QString("3GP2 (.3g2)"));
        QCOMPARE(panelState(w).videoCodec, QString("MPEG4"));
        QCOMPARE(panelState(w).audioCodec, QString("AAC"));
        // Position 1 is the first real codec of the format. The 5 and 7 picked from the whole
        // lists must not survive the switch, as they could point past the end of the shorter
        // lists.
        QCOMPARE(w.configuration().videoCodecIndex, 1);
        QCOMPARE(w.configuration().audioCodecIndex, 1);
    }

    void repeatedChangesKeepTheSharedLists()
    {
        WindowUnderTest w({}, askedNothing);
        w.start();
        // Mixes formats with both groups, with audio only and with none, and ends on the one it
        // began with. Taking the last entry of each enabled list makes the panel refill its boxes
        // again and again.
        for (int format : {avi, mp3, yuv4mpegPipe, threeGp, 13, 19, avi}) {
            pickFormat(w, format);
            QComboBox *videoCodecs = w.control<QComboBox>(videoCodecList);
            if (videoCodecs->isEnabled())
                pickEntry(videoCodecs, videoCodecs->count() - 1);
            QComboBox *audioCodecs = w.control<QComboBox>(audioCodecList);
            if (audioCodecs->isEnabled())
                pickEntry(audioCodecs, audioCodecs->count() - 1);
        }
        // Two clicks switch to the whole lists and back. After that the bitrates must still number
        // 121 and the channels 5: an entry added twice or lost while refilling would change these
        // counts.
        QTest::mouseClick(w.control<QCheckBox>(showAllBox), Qt::LeftButton);
        QTest::mouseClick(w.control<QCheckBox>(showAllBox), Qt::LeftButton);
        QCOMPARE(w.control<QComboBox>(videoBitrateBox)->count(), 121);
        QCOMPARE(w.control<QComboBox>(channelsList)->count(), 5);
    }

    void startUpRestoresTheStoredChoices_data()
    {
        QTest::addColumn<Configuration>("stored");
        QTest::addColumn<int>("videoCodecIndex");
        QTest::addColumn<int>("audioCodecIndex");
        QTest::addColumn<PanelState>("expected");

        const QStringList storedFields {"640", "480", "29.97", "1200", "4", "48000", "192"};
        // Position 0 is raised to 1 where the format has codecs of that kind. The stored 640x480,
        // 29.97 and 1200 must stay, though: start-up restores choices and does not preset values
        // as picking a codec does.
        QTest::newRow("codec positions 0 become 1")
            << storedPanelChoices(avi, 0, 0, 0) << 1 << 1
            << PanelState {"MPEG4", "MP3", true, true, "640x480", "29.97", "1200", "Surround", "48000", "192",
                           storedFields};
        QTest::newRow("a format without codecs keeps 0")
            << storedPanelChoices(yuv4mpegPipe, 0, 0, 0) << 0 << 0
            << PanelState {"Default", "Default", false, false, "640x480", "29.97", "1200", "Surround", "48000",
                           "192", storedFields};
        QTest::newRow("show all keeps Default")
            << storedPanelChoices(avi, 0, 0, 1) << 0 << 0
            << PanelState {"Default", "Default", true, true, "640x480", "29.97", "1200", "Surround", "48000", "192",
                           storedFields};
        // HEVC's levels are put in front of the bitrates, yet "1200" stays as the text instead of
        // HEVC's recommended "CRF 28".
        QTest::newRow("MKV with HEVC: its quality levels come, the stored bitrate stays")
            << storedPanelChoices(mkv, 2, 1, 0) << 2 << 1
            << PanelState {"H.265/HEVC", "AAC", true, true, "640x480", "29.97", "1200", "Surround", "48000", "192",
                           storedFields};
        QTest::newRow("a format added after the first catalogue")
            << storedPanelChoices(mka, 0, 3, 0) << 0 << 3
            << PanelState {"Default", "AAC", false, true, "640x480", "29.97", "1200", "Surround", "48000", "192",
                           storedFields};
        // The height is removed while the width stays. The box shows nothing, since one half makes
        // no size, but the stored "640" must not be lost.
        Configuration noSize = storedPanelChoices(avi, 3, 2, 0);
        noSize.frameHeight.clear();
        QTest::newRow("a half size is not shown")
            << noSize << 3 << 2
            << PanelState {"MS MPEG4", "AC3", true, true, "", "29.97", "1200", "Surround", "48000", "192",
                           {"640", "", "29.97", "1200", "4", "48000", "192"}};
    }

    void startUpRestoresTheStoredChoices()
    {
        QFETCH(Configuration, stored);
        QFETCH(int, videoCodecIndex);
        QFETCH(int, audioCodecIndex);
        QFETCH(PanelState, expected);

        WindowUnderTest w({}, askedNothing);
        // Has to come before start(), which is what reads the stored choices into the panel.
        w.storeConfiguration(stored);
        w.start();

        // Expects the stored configuration back with the two codec positions as its only permitted
        // changes. Comparing the whole record catches a start-up that rewrites any other field.
        Configuration restored = stored;
        restored.videoCodecIndex = videoCodecIndex;
        restored.audioCodecIndex = audioCodecIndex;
        QCOMPARE(w.configuration(), restored);
        QCOMPARE(panelState(w), expected);
        QCOMPARE(w.control<QComboBox>(formatList)->currentIndex(), formatListPosition(stored.formatIndex));
        // Null when the whole lists are shown or the format has no video options at that position;
        // the box then holds just the plain bitrates. For MKV with HEVC, four levels are added to
        // them.
        const VideoOptions *video = stored.showAll == 1 ? nullptr : videoOptionsAt(stored.formatIndex, videoCodecIndex);
        const QComboBox *bitrates = w.control<QComboBox>(videoBitrateBox);
        QCOMPARE(bitrates->count(), int((video ? video->qualityLevels.size() : 0) + videoBitrateList.size()));
        QCOMPARE(w.control<QCheckBox>(showAllBox)->isChecked(), stored.showAll == 1);
        verifyGroupsWhole(w);
    }

    void firstStartWithDebiansFfmpegTakesAnAudioCodecItCanWrite()
    {
        // Passes no capabilities, unlike the tests before. What follows expects a converter that
        // has an AAC encoder but none for AMR.
        WindowUnderTest w;
        w.start();

        // AMR NB, the stored choice, gave way to AAC, which brought its own values.
        const PanelState expected {"H263", "AAC", true, true, "176x144", "15", "144", "Stereo", "22050", "56",
                                   {"176", "144", "15", "144", "3", "22050", "56"}};
        QCOMPARE(panelState(w), expected);
        // AAC is the third entry after "Default", so the choice moved over the two AMR entries,
        // which cannot work. The video side keeps its stored values, because its codec did not
        // have to change.
        QCOMPARE(w.configuration().audioCodecIndex, 3);
        const QComboBox *audioCodecs = w.control<QComboBox>(audioCodecList);
        QCOMPARE(entriesOf(audioCodecs), QStringList({"Default", "AMR NB", "AMR WB", "AAC", "Direct Stream Copy"}));
        QCOMPARE(disabledEntries(audioCodecs), QStringList({"Default", "AMR NB", "AMR WB"}));
        QVERIFY2(tooltipOf(audioCodecs, 1).contains("has no AMR-NB encoder"), qPrintable(tooltipOf(audioCodecs, 1)));
        QVERIFY2(tooltipOf(audioCodecs, 2).contains("has no AMR-WB encoder"), qPrintable(tooltipOf(audioCodecs, 2)));
        // "Default" is disabled on account of what it would lead to: this format would write
        // AMR-NB for it. The entry can thus be usable for one format and disabled for another.
        QVERIFY2(tooltipOf(audioCodecs, 0).contains("writes AMR-NB audio"), qPrintable(tooltipOf(audioCodecs, 0)));
        QCOMPARE(tooltipOf(audioCodecs, 3), QString());
        QCOMPARE(disabledEntries(w.control<QComboBox>(videoCodecList)), QStringList());
    }

    void aFormatPreselectsTheFirstCodecThatCanWork_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("videoCodec");
        QTest::addColumn<QString>("audioCodec");
        QTest::addColumn<QStringList>("disabledVideo");
        QTest::addColumn<QStringList>("disabledAudio");

        QTest::newRow("MP4") << mp4 << "MPEG4" << "AAC" << QStringList({"H263"})
                             << QStringList({"AMR NB", "AMR WB", "PCM ALAW", "PCM Signed 16 Bit Big-Endian"});
        QTest::newRow("3GP2, whose audio Default would be AMR-NB")
            << threeGp2 << "MPEG4" << "AAC" << QStringList() << QStringList({"Default"});
        // With "Default" and both encoders out, the copy is the first entry left that can work, so
        // it becomes the choice even though it stands last.
        QTest::newRow("AMR: only a copy can work")
            << amr << "Default" << "Direct Stream Copy" << QStringList()
            << QStringList({"Default", "AMR NB", "AMR WB"});
        // When there is nowhere to go, the codecs the format presets stay chosen although they are
        // disabled. Code that reads the choice therefore cannot take it for granted that the
        // current entry is enabled.
        QTest::newRow("FFM: nothing can work, the choices stay")
            << ffm << "MPEG1 Video" << "MP2" << QStringList({"Default", "MPEG1 Video", "Direct Stream Copy"})
            << QStringList({"Default", "MP2", "Direct Stream Copy"});
        QTest::newRow("AVI: everything can work") << avi << "MPEG4" << "MP3" << QStringList() << QStringList();
        QTest::newRow("MKV: every codec of today") << mkv << "H.264" << "AAC" << QStringList() << QStringList();
        QTest::newRow("MKA") << mka << "Default" << "FLAC" << QStringList() << QStringList();
    }

    void aFormatPreselectsTheFirstCodecThatCanWork()
    {
        QFETCH(int, format);
        QFETCH(QString, videoCodec);
        QFETCH(QString, audioCodec);
        QFETCH(QStringList, disabledVideo);
        QFETCH(QStringList, disabledAudio);

        WindowUnderTest w;
        w.start();
        pickFormat(w, format);

        const QComboBox *videoCodecs = w.control<QComboBox>(videoCodecList);
        const QComboBox *audioCodecs = w.control<QComboBox>(audioCodecList);
        QCOMPARE(videoCodecs->currentText(), videoCodec);
        QCOMPARE(audioCodecs->currentText(), audioCodec);
        // A choice moved by the panel itself must reach the configuration as well. If only the
        // list changed, the panel would show one codec and the conversion would use another.
        QCOMPARE(w.configuration().videoCodecIndex, videoCodecs->currentIndex());
        QCOMPARE(w.configuration().audioCodecIndex, audioCodecs->currentIndex());
        QCOMPARE(disabledEntries(videoCodecs), disabledVideo);
        QCOMPARE(disabledEntries(audioCodecs), disabledAudio);
        // Labels and places are the catalogue's, whatever can work.
        QCOMPARE(videoCodecs->count(), codecListSize(StreamKind::Video, format, false));
        QCOMPARE(audioCodecs->count(), codecListSize(StreamKind::Audio, format, false));
        verifyGroupsWhole(w);
    }

    void aDisabledCodecCannotBePicked()
    {
        WindowUnderTest w;
        w.start();
        QComboBox *audioCodecs = w.control<QComboBox>(audioCodecList);

        // A click on "AMR NB" in the open list picks nothing.
        audioCodecs->showPopup();
        QAbstractItemView *entries = audioCodecs->view();
        // Row 1 is "AMR NB". The click goes to the viewport of the popup's view, because that is
        // the widget whose coordinates visualRect uses and which receives the mouse events of the
        // entries.
        const QPoint amrNb = entries->visualRect(audioCodecs->model()->index(1, 0)).center();
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, amrNb);
        // Closes the list in case the click on a disabled entry left it open, so that the key
        // presses below go to the box itself.
        audioCodecs->hidePopup();
        QCOMPARE(audioCodecs->currentText(), QString("AAC"));
        QCOMPARE(w.configuration().audioCodecIndex, 3);

        // The arrow keys step over the disabled entries: above AAC there is nothing to take.
        QTest::keyClick(audioCodecs, Qt::Key_Up);
        QCOMPARE(audioCodecs->currentText(), QString("AAC"));
        QTest::keyClick(audioCodecs, Qt::Key_Down);
        QCOMPARE(audioCodecs->currentText(), QString("Direct Stream Copy"));
        QCOMPARE(w.configuration().audioCodecIndex, 4);
    }

    void startUpMovesAStoredCodecThatCannotWork_data()
    {
        QTest::addColumn<Configuration>("stored");
        QTest::addColumn<int>("videoCodecIndex");
        QTest::addColumn<int>("audioCodecIndex");
        QTest::addColumn<PanelState>("expected");

        // Both codecs have to move, so both bring their own values and nothing of the stored
        // 640x480 or 1200 is left. Each group is replaced as a whole, since values chosen for one
        // codec may not suit another.
        QTest::newRow("MP4 with H263 and AMR NB: the first that can, with its values")
            << storedPanelChoices(mp4, 2, 2, 0) << 1 << 1
            << PanelState {"MPEG4", "AAC", true, true, "", "25", "800", "Stereo", "44100", "192",
                           {"", "", "25", "800", "3", "44100", "192"}};
        // Only the audio moves, and only the audio values change. H264 at position 3 can work and
        // keeps its stored size, rate and bitrate.
        QTest::newRow("MP4 with H264 and AMR NB: the video choice stays")
            << storedPanelChoices(mp4, 3, 2, 0) << 3 << 1
            << PanelState {"H264", "AAC", true, true, "640x480", "29.97", "1200", "Stereo", "44100", "192",
                           {"640", "480", "29.97", "1200", "3", "44100", "192"}};
        // With the whole lists shown, a codec brings no values. The positions 10 and 9 give way to
        // 0, while the stored fields stay as they are.
        QTest::newRow("show all: only the position changes")
            << storedPanelChoices(mp4, 10, 9, 1) << 0 << 0
            << PanelState {"Default", "Default", true, true, "640x480", "29.97", "1200", "Surround", "48000", "192",
                           {"640", "480", "29.97", "1200", "4", "48000", "192"}};
    }

    void startUpMovesAStoredCodecThatCannotWork()
    {
        QFETCH(Configuration, stored);
        QFETCH(int, videoCodecIndex);
        QFETCH(int, audioCodecIndex);
        QFETCH(PanelState, expected);

        WindowUnderTest w;
        w.storeConfiguration(stored);
        w.start();

        QCOMPARE(w.configuration().videoCodecIndex, videoCodecIndex);
        QCOMPARE(w.configuration().audioCodecIndex, audioCodecIndex);
        QCOMPARE(panelState(w), expected);
        // Checks the position that start-up arrived at and not just that it moved: the entry taken
        // must be one the user could have picked.
        QVERIFY(isEntryEnabled(w.control<QComboBox>(videoCodecList), videoCodecIndex));
        QVERIFY(isEntryEnabled(w.control<QComboBox>(audioCodecList), audioCodecIndex));
    }

    void showAllDisablesWhatTheFormatCannotTake()
    {
        WindowUnderTest w;
        w.start();
        QTest::mouseClick(w.control<QCheckBox>(showAllBox), Qt::LeftButton);
        QComboBox *videoCodecs = w.control<QComboBox>(videoCodecList);
        QComboBox *audioCodecs = w.control<QComboBox>(audioCodecList);
        // 3GP2 would write AMR-NB for audio "Default": the first entry that can work instead.
        QCOMPARE(audioCodecs->currentText(), QString("Direct Stream Copy"));
        QCOMPARE(w.configuration().audioCodecIndex, 1);
        QVERIFY(disabledEntries(videoCodecs).contains("VP6"));

        pickFormat(w, avi);
        // Position 10 of the whole video list is H263, which AVI accepts and MP4 does not. It is
        // chosen here so that the change of format below has something to push out.
        pickEntry(videoCodecs, 10);
        QCOMPARE(videoCodecs->currentText(), QString("H263"));
        QVERIFY(!disabledEntries(audioCodecs).contains("Default"));

        // MP4 does not take H.263: the choice gives way to "Default", and nothing else changes.
        const Configuration before = w.configuration();
        pickFormat(w, mp4);
        QCOMPARE(videoCodecs->currentIndex(), 0);
        // Built from the state before the change with exactly two differences, the format and the
        // video codec. The audio choice and the option fields must survive the move.
        Configuration after = before;
        after.formatIndex = mp4;
        after.videoCodecIndex = 0;
        QCOMPARE(w.configuration(), after);
        QVERIFY(!isEntryEnabled(videoCodecs, 10));
        QCOMPARE(videoCodecs->count(), int(allVideoCodecs.size()));

        // Going back enables the entry again but does not bring the earlier choice back: the video
        // codec stays at "Default". The panel does not remember what it had to give up.
        pickFormat(w, avi);
        QVERIFY(isEntryEnabled(videoCodecs, 10));
        QCOMPARE(videoCodecs->currentIndex(), 0);
    }

    void todaysCodecsTheConverterLacksAreDisabled_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("videoCodec");
        QTest::addColumn<QStringList>("disabledVideo");
        QTest::addColumn<QString>("reason");

        QTest::newRow("MKV without SVT-AV1")
            << mkv << "H.264" << QStringList({"AV1"}) << "The installed ffmpeg has no \"libsvtav1\" encoder.";
        QTest::newRow("MP4 AV1 without SVT-AV1: nothing left but Default")
            << mp4Av1 << "Default" << QStringList({"AV1"}) << "The installed ffmpeg has no \"libsvtav1\" encoder.";
        // The webm row takes away the AV1 encoder too, as both removals apply to each row. Its
        // last entry, AV1, thus has two reasons to be disabled, and the missing muxer is the one
        // to be named. VP9 stays chosen, since no other entry could work either.
        QTest::newRow("WebM without its muxer")
            << webm << "VP9" << QStringList({"Default", "VP9", "AV1"})
            << "The installed ffmpeg cannot write this format: it has no \"webm\" muxer.";
    }

    void todaysCodecsTheConverterLacksAreDisabled()
    {
        QFETCH(int, format);
        QFETCH(QString, videoCodec);
        QFETCH(QStringList, disabledVideo);
        QFETCH(QString, reason);

        ConverterCapabilities lacking = installedCapabilities();
        // Capabilities that are not known count as having everything, and removing an encoder from
        // them would then disable nothing. The test stops here if ffmpeg could not be asked.
        QVERIFY(lacking.known);
        lacking.encoders.remove("libsvtav1");
        lacking.muxers.remove("webm");
        WindowUnderTest w({}, lacking);
        w.start();
        pickFormat(w, format);

        const QComboBox *videoCodecs = w.control<QComboBox>(videoCodecList);
        QCOMPARE(videoCodecs->currentText(), videoCodec);
        QCOMPARE(disabledEntries(videoCodecs), disabledVideo);
        // Looks up the last of the disabled entries to read its tooltip, so a row must name at
        // least one.
        const int lacked = int(entriesOf(videoCodecs).indexOf(disabledVideo.last()));
        QCOMPARE(tooltipOf(videoCodecs, lacked), reason);
    }

    void hardwareEncodersAreOfferedOnceTheyPassed_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QStringList>("today");
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<QString>("passed");

        QTest::newRow("MP4") << mp4 << QStringList({"Default", "MPEG4", "H263", "H264", "XviD", "Direct Stream Copy"})
                             << "h264_nvenc" << "H.264 (NVENC)";
        QTest::newRow("MKV") << mkv
                             << QStringList({"Default", "H.264", "H.265/HEVC", "AV1", "VP9", "Direct Stream Copy"})
                             << "hevc_qsv" << "HEVC (Quick Sync)";
        QTest::newRow("WebM") << webm << QStringList({"Default", "VP9", "AV1"}) << "vp9_qsv" << "VP9 (Quick Sync)";
        QTest::newRow("MP4 HEVC") << mp4Hevc << QStringList({"Default", "H.265/HEVC"}) << "hevc_nvenc"
                                  << "HEVC (NVENC)";
        // An empty last column ends the test after its first half. This encoder is missing from
        // ffmpeg itself, so there is no passed trial to go on with.
        QTest::newRow("MP4 AV1, whose encoders ffmpeg 5.1 lacks")
            << mp4Av1 << QStringList({"Default", "AV1"}) << "av1_nvenc" << QString();
    }

    // The real trials on this machine, which has no video device, fail: the lists are
    // today's. An encoder that passed is offered after them, and can be picked.
    void hardwareEncodersAreOfferedOnceTheyPassed()
    {
        QFETCH(int, format);
        QFETCH(QStringList, today);
        QFETCH(QString, encoder);
        QFETCH(QString, passed);
        // With a device present, a trial may succeed, and the lists would no longer be those the
        // rows expect.
        if (!renderNodes().isEmpty() || QFile::exists("/dev/nvidiactl"))
            QSKIP("this machine has a video device");
        QTemporaryDir cache;
        // Points the cache at an empty directory for the length of this run, so that no verdicts
        // kept from earlier trials are found and none are left behind. It has to be in place
        // before hardwareVerdicts is called.
        const EnvironmentOverride cacheHome("XDG_CACHE_HOME", cache.path());
        ConverterCapabilities tried = installedCapabilities();
        tried.hardware = hardwareVerdicts(tried);
        {
            // This window has its own block and is gone before the second one is built.
            // Capabilities are handed over on construction, so a changed verdict needs a new
            // window.
            WindowUnderTest w({}, tried);
            w.start();
            pickFormat(w, format);
            QCOMPARE(offeredEntries(w.control<QComboBox>(videoCodecList)), today);
        }
        if (passed.isEmpty())
            return;
        (*tried.hardware)[encoder] = HardwareVerdict {true, {}, {}};
        WindowUnderTest w({}, tried);
        w.start();
        pickFormat(w, format);
        QComboBox *videoCodecs = w.control<QComboBox>(videoCodecList);
        // The one encoder marked as passed must come after the entries of today, and the others,
        // whose trials failed, must stay out of the list.
        QCOMPARE(offeredEntries(videoCodecs), today + QStringList {passed});
        // Entries that are not offered still take up places in the box, so this is the place in
        // the full list. For MKV, "HEVC (Quick Sync)" is the seventh entry offered but stands at
        // position 10, and 10 is what the configuration stores.
        const int position = int(entriesOf(videoCodecs).indexOf(passed));
        pickEntry(videoCodecs, position);
        QCOMPARE(w.configuration().videoCodecIndex, position);
    }

    void aConverterThatHasEverythingDisablesNothing()
    {
        WindowUnderTest w({}, askedNothing);
        w.start();
        // Walks through the formats in a single window, so an entry or tooltip left disabled by
        // the format before would be noticed as well. Tooltips are read for entries not offered
        // too, as the loop runs over the whole count.
        for (int format = 0; format < outputFormatCount; ++format) {
            pickFormat(w, format);
            for (int id : {videoCodecList, audioCodecList}) {
                const QComboBox *codecs = w.control<QComboBox>(id);
                QCOMPARE(disabledEntries(codecs), QStringList());
                for (int position = 0; position < codecs->count(); ++position)
                    QCOMPARE(tooltipOf(codecs, position), QString());
            }
        }
    }
};

QTEST_MAIN(OptionPanelTest)
#include "tst_option_panel.moc"
