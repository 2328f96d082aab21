/*
 * Pins what the catalogue answers about codecs, their option sets, channel choices and bitrates to
 * literal values, through Qt Test tables and a few direct checks. A codec is addressed by stream
 * kind, format index, list mode and position; the same position can mean another codec once the
 * mode changes. Lookups run in both directions, from position to label or argument and from label
 * back to position. Out-of-range input is part of the contract and yields an empty label, no
 * argument, a null option set or no position. Changing the order of a catalogue list therefore
 * breaks rows here.
 */
#include "catalogue/ChannelChoices.h"
#include "catalogue/OutputFormats.h"
#include "catalogue/CodecLookup.h"
#include "catalogue/ShowAllLists.h"

#include <QTest>

namespace {

// These are indexes into the catalogue's list of formats, so inserting a format before one of them
// shifts its number.
constexpr int avi = 8;
constexpr int gif = 14;
constexpr int mpegTs = 22;
constexpr int yuv4mpegPipe = 35;
constexpr int mkv = 51;
constexpr int mkvWithoutReencoding = 58;

// Walks the positions that codecListSize allows. If the size ran past the real entries, codecLabel
// would add empty strings, and the whole-list comparisons would fail.
QStringList labels(StreamKind kind, int formatIndex, bool showAll)
{
    QStringList list;
    for (int position = 0; position < codecListSize(kind, formatIndex, showAll); ++position)
        list << codecLabel(kind, formatIndex, showAll, position).toString();
    return list;
}

// Copies each view into a string of its own, so that a whole span can be compared with a
// QStringList in one step.
QStringList texts(std::span<const QStringView> list)
{
    QStringList result;
    for (QStringView text : list)
        result << text.toString();
    return result;
}

} // namespace

// Makes the enum usable as a test column. It specialises a Qt template, so it stands outside the
// unnamed namespace and ahead of the first addColumn<StreamKind>.
Q_DECLARE_METATYPE(StreamKind)

class CodecLookupTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this slot with findsCodecArguments by the _data suffix and runs the test once
    // for each row. The values streamed into a row must follow the columns in order and type.
    void findsCodecArguments_data()
    {
        QTest::addColumn<StreamKind>("kind");
        QTest::addColumn<int>("formatIndex");
        QTest::addColumn<bool>("showAll");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("label");
        // Kept apart from the text because an empty argument and no argument are different
        // answers: the GIF row expects the first, the Default rows the second.
        QTest::addColumn<bool>("hasArgument");
        QTest::addColumn<QString>("argument");

        const auto video = StreamKind::Video;
        const auto audio = StreamKind::Audio;
        QTest::newRow("AVI H264") << video << avi << false << 8 << "H264" << true << "libx264";
        QTest::newRow("AVI MPEG4 carries its tag") << video << avi << false << 1 << "MPEG4" << true
                                                   << "mpeg4 -vtag XVID";
        // Position 22 is the end of AVI's list of 23 entries, counting Default at 0; the row for
        // position 23 below is the first one outside.
        QTest::newRow("AVI stream copy last") << video << avi << false << 22 << "Direct Stream Copy"
                                              << true << "copy";
        QTest::newRow("GIF entry has an empty argument") << video << gif << false << 1 << "GIF" << true
                                                         << "";
        // The blank at the end belongs to the expected value, so trimming the argument in the
        // catalogue would fail here.
        QTest::newRow("DV PAL keeps its trailing blank") << video << 9 << false << 2 << "DV Video PAL"
                                                         << true << "dvvideo -target pal-dv ";
        QTest::newRow("profile Default writes nothing") << video << avi << false << 0 << "Default"
                                                        << false << "";
        QTest::newRow("profile audio") << audio << 1 << false << 1 << "AMR NB" << true << "libamr_nb";
        QTest::newRow("ALAW label of the last row") << audio << 50 << false << 1 << "ALAW (PCM A LAW)"
                                                    << true << "pcm_alaw";
        QTest::newRow("beyond the profile") << video << avi << false << 23 << "" << false << "";
        QTest::newRow("negative position") << audio << avi << false << -1 << "" << false << "";
        // The count is the first index past the table, the nearest wrong value a caller can pass.
        QTest::newRow("no such format") << video << outputFormatCount << false << 1 << "" << false << "";
        // Position 8 is H264 in AVI's own list but GIF in the whole list, so a stored position is
        // meaningful only together with its mode.
        QTest::newRow("show-all GIF") << video << avi << true << 8 << "GIF" << true << "gif";
        QTest::newRow("show-all D-Cinema") << audio << avi << true << 21
                                           << "PCM Signed 24 Bit D-Cinema Audio" << true << "pcm_s24daud";
        QTest::newRow("show-all Default") << audio << avi << true << 0 << "Default" << false << "";
        // Positions 43 and 44 mark the seam between the older entries and those appended later.
        // New codecs go after it, or every later position would shift.
        QTest::newRow("show-all ZMBV keeps its position") << video << 0 << true << 43 << "ZMBV" << true << "zmbv";
        QTest::newRow("show-all today's codecs follow") << video << 0 << true << 44 << "H.265/HEVC" << true
                                                        << "libx265";
        QTest::newRow("show-all last audio") << audio << 0 << true << 39 << "ALAC" << true << "alac";
        QTest::newRow("MKV carries its encoder's speed") << video << mkv << false << 2 << "H.265/HEVC" << true
                                                         << "libx265 -preset faster";
        // Uses the array's size rather than a number, so the row stays just past the end when
        // codecs are added.
        QTest::newRow("show-all beyond") << audio << 0 << true << int(allAudioCodecs.size()) << "" << false << "";
    }

    void findsCodecArguments()
    {
        QFETCH(StreamKind, kind);
        QFETCH(int, formatIndex);
        QFETCH(bool, showAll);
        QFETCH(int, position);
        QFETCH(QString, label);
        QFETCH(bool, hasArgument);
        QFETCH(QString, argument);

        QCOMPARE(codecLabel(kind, formatIndex, showAll, position).toString(), label);
        const std::optional<QStringView> found = codecArgument(kind, formatIndex, showAll, position);
        QCOMPARE(found.has_value(), hasArgument);
        // Rows without an argument stop at the has_value check; reading the optional for them
        // would be undefined.
        if (found)
            QCOMPARE(found->toString(), argument);
    }

    // Compares complete lists, which catches a missing, extra or reordered entry that
    // single-position rows could miss.
    void listsCodecsPerFormatAndMode()
    {
        QCOMPARE(labels(StreamKind::Video, 0, false),
                 QStringList({"Default", "MPEG4", "XviD", "Direct Stream Copy"}));
        QCOMPARE(labels(StreamKind::Audio, 0, false), QStringList({"Default", "AAC", "Direct Stream Copy"}));
        QCOMPARE(labels(StreamKind::Video, gif, false), QStringList({"Default", "GIF"}));
        // Even a format with no codec to offer keeps Default, so its list has one entry and
        // position 0 is valid.
        QCOMPARE(labels(StreamKind::Video, yuv4mpegPipe, false), QStringList({"Default"}));
        QCOMPARE(labels(StreamKind::Audio, yuv4mpegPipe, false), QStringList({"Default"}));
        // The hardware encoders follow, so that the positions before them stay.
        QCOMPARE(labels(StreamKind::Video, mkv, false),
                 QStringList({"Default", "H.264", "H.265/HEVC", "AV1", "VP9", "Direct Stream Copy", "H.264 (VAAPI)", "H.264 (Quick Sync)", "H.264 (NVENC)", "HEVC (VAAPI)", "HEVC (Quick Sync)", "HEVC (NVENC)", "AV1 (VAAPI)", "AV1 (Quick Sync)", "AV1 (NVENC)", "VP9 (VAAPI)", "VP9 (Quick Sync)"}));
        // Its format argument copies every stream; there is nothing to choose.
        QCOMPARE(labels(StreamKind::Video, mkvWithoutReencoding, false), QStringList({"Default"}));
        QCOMPARE(labels(StreamKind::Audio, mkvWithoutReencoding, false), QStringList({"Default"}));
        // In show-all mode the format no longer limits the list: the same format that offered just
        // Default now offers the full arrays.
        QCOMPARE(codecListSize(StreamKind::Video, yuv4mpegPipe, true), int(allVideoCodecs.size()));
        QCOMPARE(codecListSize(StreamKind::Audio, yuv4mpegPipe, true), int(allAudioCodecs.size()));
    }

    void findsOptionSetsOfProfilePositions()
    {
        const VideoOptions *h264 = videoOptionsAt(avi, 8);
        // Compares addresses, not contents: the lookup must hand out the catalogue's own set. A
        // failed QVERIFY leaves the slot, so the pointer is not read below when it is wrong.
        QVERIFY(h264 == &fullVideo1400);
        QCOMPARE(h264->frameSizes.front().toString(), QString());
        QCOMPARE(h264->frameRates.front().toString(), QString("25"));
        QCOMPARE(h264->defaultBitrate.toString(), QString("1400"));

        const VideoOptions *gifSet = videoOptionsAt(gif, 1);
        QCOMPARE(gifSet->frameSizes.front().toString(), QString("64x48"));
        QCOMPARE(gifSet->frameRates.front().toString(), QString("10"));

        // MPEG2 TS pairs its MP2 entry with the AC3 values and the reverse.
        const AudioOptions *mp2 = audioOptionsAt(mpegTs, 1);
        QCOMPARE(texts(mp2->sampleRates), QStringList({"48000", "44100", "32000"}));
        QCOMPARE(mp2->bitrates.front().toString(), QString("192"));
        QCOMPARE(audioOptionsAt(mpegTs, 2)->bitrates.front().toString(), QString("128"));

        // Null covers four cases here: the Default entry, a position past the list, a format
        // without codecs and an index below the table. Callers have to test the pointer before
        // use.
        QVERIFY(videoOptionsAt(avi, 0) == nullptr);
        QVERIFY(videoOptionsAt(avi, 23) == nullptr);
        QVERIFY(audioOptionsAt(yuv4mpegPipe, 1) == nullptr);
        QVERIFY(audioOptionsAt(-1, 1) == nullptr);
    }

    void bringsPositionsIntoTheirList_data()
    {
        QTest::addColumn<StreamKind>("kind");
        QTest::addColumn<int>("formatIndex");
        QTest::addColumn<bool>("showAll");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("expected");

        QTest::newRow("inside stays") << StreamKind::Video << avi << false << 5 << 5;
        // Clamped to the last entry: AVI has 23 video entries, so 99 becomes 22.
        QTest::newRow("beyond the profile") << StreamKind::Video << avi << false << 99 << 22;
        QTest::newRow("negative") << StreamKind::Audio << avi << false << -7 << 0;
        // With Default as the sole entry, position 3 can only come back as 0.
        QTest::newRow("format without codecs") << StreamKind::Audio << yuv4mpegPipe << false << 3 << 0;
        // The limit comes from the whole list, not from the format: 50 becomes 46, although this
        // format's own list ends at 0.
        QTest::newRow("show-all video") << StreamKind::Video << yuv4mpegPipe << true << 50 << 46;
        QTest::newRow("show-all audio") << StreamKind::Audio << 0 << true << 40 << 39;
    }

    void bringsPositionsIntoTheirList()
    {
        QFETCH(StreamKind, kind);
        QFETCH(int, formatIndex);
        QFETCH(bool, showAll);
        QFETCH(int, position);
        QFETCH(int, expected);
        QCOMPARE(nearestCodecPosition(kind, formatIndex, showAll, position), expected);
    }

    void mapsChannelPositionsToValues_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("value");
        QTest::newRow("Default") << 0 << -1;
        QTest::newRow("No Audio") << 1 << 0;
        QTest::newRow("Mono") << 2 << 1;
        QTest::newRow("Stereo") << 3 << 2;
        // The value is a channel count and does not follow the position: the steps 0, 1, 2 are
        // followed by 6.
        QTest::newRow("Surround") << 4 << 6;
        // Positions outside the list give the same -1 as Default, so the result alone cannot tell
        // a bad position from a deliberate Default.
        QTest::newRow("below the list") << -1 << -1;
        QTest::newRow("beyond the list") << 5 << -1;
    }

    void mapsChannelPositionsToValues()
    {
        QFETCH(int, position);
        QFETCH(int, value);
        QCOMPARE(channelValue(position), value);
    }

    void findsCodecsByLabel_data()
    {
        QTest::addColumn<StreamKind>("kind");
        QTest::addColumn<int>("formatIndex");
        QTest::addColumn<bool>("showAll");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("ignoringCase");
        QTest::addColumn<int>("expected"); // -1: none

        const auto video = StreamKind::Video;
        const auto audio = StreamKind::Audio;
        QTest::newRow("a format's codec") << video << avi << false << "H264" << false << 8;
        QTest::newRow("Default") << audio << avi << false << "Default" << false << 0;
        QTest::newRow("another case is another label") << video << avi << false << "h264" << false << -1;
        QTest::newRow("unless case is ignored") << video << avi << false << "h264" << true << 8;
        // The dotted spelling belongs to MKV's list, while AVI says H264. The search stays within
        // the given format's list.
        QTest::newRow("a label of another format") << video << avi << false << "H.264" << false << -1;
        QTest::newRow("the whole list") << video << avi << true << "GIF" << false << 8;
        // Default is in every valid format's list, so finding nothing shows that the index itself
        // is rejected.
        QTest::newRow("no such format") << video << outputFormatCount << false << "Default" << false << -1;
        // codecLabel answers an empty text where there is no entry; searching for that text must
        // not turn it back into a position.
        QTest::newRow("an empty label") << audio << avi << false << "" << false << -1;
    }

    void findsCodecsByLabel()
    {
        QFETCH(StreamKind, kind);
        QFETCH(int, formatIndex);
        QFETCH(bool, showAll);
        QFETCH(QString, label);
        QFETCH(bool, ignoringCase);
        const Qt::CaseSensitivity sensitivity = ignoringCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // Positions start at 0, so -1 can stand for an empty optional without hiding a real
        // result.
        QTEST(findCodecByLabel(kind, formatIndex, showAll, label, sensitivity).value_or(-1), "expected");
    }

    void findsChannelChoicesByLabel_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("ignoringCase");
        QTest::addColumn<int>("expected"); // -1: none

        QTest::newRow("Default") << "Default" << false << 0;
        QTest::newRow("a blank in the label") << "No Audio" << false << 1;
        QTest::newRow("the last") << "Surround" << false << 4;
        QTest::newRow("another case is another label") << "stereo" << false << -1;
        QTest::newRow("unless case is ignored") << "stereo" << true << 3;
        // Ignoring case is set here so that the miss comes from the name and not from its
        // spelling.
        QTest::newRow("no such choice") << "Quad" << true << -1;
    }

    void findsChannelChoicesByLabel()
    {
        QFETCH(QString, label);
        QFETCH(bool, ignoringCase);
        const Qt::CaseSensitivity sensitivity = ignoringCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
        QTEST(findChannelChoice(label, sensitivity).value_or(-1), "expected");
    }

    // The rows sit on both sides of each change of step. For example, index 29 is 64 + 29 * 32 =
    // 992, and index 60 is 1056 + 30 * 64 = 2976.
    void generatesVideoBitrates_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("value");
        QTest::newRow("first") << 0 << "64";
        QTest::newRow("last step of 32") << 29 << "992";
        QTest::newRow("first step of 64") << 30 << "1056";
        QTest::newRow("last step of 64") << 60 << "2976";
        QTest::newRow("first step of 96") << 61 << "3072";
        QTest::newRow("last step of 96") << 81 << "4992";
        QTest::newRow("first step of 128") << 82 << "5120";
        QTest::newRow("last") << 120 << "9984";
    }

    void generatesVideoBitrates()
    {
        QFETCH(int, index);
        QFETCH(QString, value);
        // Checked before the access below, because indexing does not test its range; 120 is the
        // last valid index.
        QCOMPARE(videoBitrateList.size(), std::size_t(121));
        QCOMPARE(videoBitrateList[std::size_t(index)].toString(), value);
    }

    void videoBitratesSkip1024AndRise()
    {
        const QStringList values = texts(videoBitrateList);
        // Another step of 32 after 992 would give 1024; the list goes to 1056 instead.
        QVERIFY(!values.contains("1024"));
        // Compares numbers, since as text "1056" would sort before "992". Demanding a strict rise
        // also rules out duplicates.
        for (qsizetype i = 1; i < values.size(); ++i)
            QVERIFY2(values[i].toInt() > values[i - 1].toInt(), qPrintable(values[i]));
    }

    // The pinned values fit an even step of 16: index 9 is 32 + 9 * 16 = 176 and index 18 is 32 +
    // 18 * 16 = 320.
    void generatesAudioBitrates()
    {
        QCOMPARE(allAudioBitrates.size(), std::size_t(19));
        QCOMPARE(allAudioBitrates[0].toString(), QString("32"));
        QCOMPARE(allAudioBitrates[1].toString(), QString("48"));
        QCOMPARE(allAudioBitrates[9].toString(), QString("176"));
        QCOMPARE(allAudioBitrates[18].toString(), QString("320"));
    }
};

// Starts a core application without a GUI, so the tests need no display. The moc include after it
// supplies the meta-object code for a Q_OBJECT class defined in a .cpp file.
QTEST_GUILESS_MAIN(CodecLookupTest)
#include "tst_codec_lookup.moc"
