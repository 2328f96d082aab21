/*
 * Checks the ways a format is found and named: by its exact ffmpeg argument, by any of its names,
 * and by its key. The lookups give indexes into the shared outputFormats table, and the text
 * functions turn such an index back into a short name or a list entry. Arguments and keys must
 * match exactly, while names may differ in case and may fit several formats. Adding a format means
 * extending the pinned keys and the row for the last list entry.
 */
#include "catalogue/OutputFormats.h"

#include <QTest>

class OutputFormatsTest : public QObject
{
    Q_OBJECT

private slots:
    void findsFormatByWholeCaseSensitiveArgument_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("expected"); // -1: no format

        // Two formats share this argument, and the search returns the lower index.
        QTest::newRow("first of two vob rows") << "vob" << 21;
        QTest::newRow("ogg") << "ogg" << 25;
        // Formats 24 and 25 differ only in the part after the muxer name, so a comparison by
        // prefix would confuse them.
        QTest::newRow("ogg without video") << "ogg -vn" << 24;
        QTest::newRow("whole gif argument") << "gif -pix_fmt rgb24 -loop_output 0" << 14;
        QTest::newRow("first row") << "3g2" << 0;
        QTest::newRow("last row") << "alaw" << 50;
        QTest::newRow("avi") << "avi" << 8;
        QTest::newRow("capitals") << "AVI" << -1;
        QTest::newRow("OGG") << "OGG" << -1;
        // Format 14 is stored with its options as one argument, and the muxer name by itself is
        // not equal to it.
        QTest::newRow("muxer name of gif alone") << "gif" << -1;
        QTest::newRow("trailing blank") << "avi " << -1;
        QTest::newRow("empty") << "" << -1;
        // The text "aac" is the key and the extension of format 3, but neither counts in this
        // search.
        QTest::newRow("extension, not argument") << "aac" << -1;
        QTest::newRow("matroska is the video format") << "matroska" << 51;
        QTest::newRow("webm") << "webm" << 52;
        QTest::newRow("mp4 stays the first catalogue's") << "mp4" << 19;
        QTest::newRow("m4a by its muxer") << "ipod" << 55;
        QTest::newRow("opus") << "opus" << 56;
        QTest::newRow("MKV without re-encoding") << "matroska -codec copy" << 58;
        QTest::newRow("audio only without re-encoding") << "matroska -acodec copy" << 59;
    }

    void findsFormatByWholeCaseSensitiveArgument()
    {
        QFETCH(QString, argument);
        QFETCH(int, expected);
        QCOMPARE(findFormatByArgument(argument).value_or(-1), expected);
    }

    // formatsNamed returns a list, so one text may fit no format, one or several. It accepts the
    // argument, the display name, the list entry and the short name.
    void findsFormatsByTheirNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("expected");

        QTest::newRow("the argument") << "ogg -vn" << QList {24};
        QTest::newRow("the argument before the names") << "mp4" << QList {19};
        QTest::newRow("the name, ignoring case") << "mp3 (mpeg audio layer 3)" << QList {18};
        QTest::newRow("the list entry") << "AVI (.avi)" << QList {8};
        QTest::newRow("the short name") << "MKV" << QList {51};
        // findFormatByArgument settles for 51 with this same text; here both indexes come back, so
        // a caller can see that the name is ambiguous.
        QTest::newRow("a name of several formats") << "matroska" << QList {51, 57};
        // The element type is spelled out because empty braces give the compiler nothing to deduce
        // it from, and the value must match the column's type.
        QTest::newRow("no format") << "quicktime" << QList<int> {};
    }

    void findsFormatsByTheirNames()
    {
        QFETCH(QString, name);
        QTEST(formatsNamed(name), "expected");
    }

    // Keys name formats in jobs, presets and saved queues written by earlier versions:
    // each keeps naming its format, wherever the format stands in the list.
    void keysKeepNamingTheirFormats()
    {
        // The array is sized by outputFormatCount. With a row too few, the rest is filled with
        // empty pairs, whose empty key finds no format, so a new format without a pinned key fails
        // the loop below. A row too many does not compile.
        const std::array<std::pair<QStringView, QStringView>, outputFormatCount> pinned {{
            {u"3g2", u"3GP2"},
            {u"3gp", u"3GP"},
            {u"ac3", u"AC3"},
            {u"aac", u"AAC (ADTS)"},
            {u"aiff", u"AIFF (Audio IFF)"},
            {u"amr", u"AMR (3GPP AMR)"},
            {u"asf", u"ASF"},
            {u"au", u"AU (SUN AU)"},
            {u"avi", u"AVI"},
            {u"dv", u"DV (DV Video)"},
            {u"dvd", u"DVD (MPEG2 PS DVD VOB)"},
            {u"ffm", u"FFM"},
            {u"flac", u"FLAC"},
            {u"flv", u"FLV"},
            {u"gif", u"GIF"},
            {u"mmf", u"MMF"},
            {u"mov", u"MOV"},
            {u"mp2", u"MP2 (MPEG Audio Layer 2)"},
            {u"mp3", u"MP3 (MPEG Audio Layer 3)"},
            {u"mp4", u"MP4"},
            {u"mpeg1", u"MPEG1 (MPEG1 System)"},
            {u"mpeg2-ps", u"MPEG2 PS (Program Stream)"},
            {u"mpeg2-ts", u"MPEG2 TS (Transport Stream)"},
            {u"nut", u"NUT"},
            {u"ogg-audio", u"OGG Audio"},
            {u"ogg", u"OGG Video and Audio"},
            {u"psp", u"PSP (MP4)"},
            {u"rawvideo", u"RAW Video"},
            {u"rm", u"RM"},
            {u"svcd", u"SVCD (MPEG2 PS)"},
            {u"swf", u"SWF (Flash)"},
            {u"vcd", u"VCD (MPEG1 System)"},
            {u"vob", u"VOB (MPEG2 PS)"},
            {u"voc", u"VOC (Creative Voice)"},
            {u"wav", u"WAV"},
            {u"y4m", u"YUV4MPEG Pipe"},
            {u"m1v", u"MPEG1 Video Only"},
            {u"m2v", u"MPEG2 Video Only"},
            {u"m4v", u"M4V (MPEG4 Video Only)"},
            {u"h261", u"H261"},
            {u"h263", u"H263"},
            {u"mjpeg", u"MJPEG video"},
            {u"mpjpeg", u"MPJPEG (Mime multipart JPEG)"},
            {u"u16be", u"U16BE (PCM UNSIGNED 16 BIT BIG ENDIAN)"},
            {u"u16le", u"U16LE (PCM UNSIGNED 16 BIT LITTLE ENDIAN)"},
            {u"u8", u"U8 (PCM UNSIGNED 8 BIT)"},
            {u"s16be", u"S16BE (PCM SIGNED 16 BIT BIG ENDIAN)"},
            {u"s16le", u"S16LE (PCM SIGNED 16 BIT LITTLE ENDIAN)"},
            {u"s8", u"S8 (PCM SIGNED 8 BIT)"},
            {u"mulaw", u"MULAW (PCM MU LAW)"},
            {u"alaw", u"ALAW (PCM A LAW)"},
            {u"mkv", u"MKV (Matroska Video)"},
            {u"webm", u"WebM"},
            {u"mp4-hevc", u"MP4 H.265/HEVC"},
            {u"mp4-av1", u"MP4 AV1"},
            {u"m4a", u"M4A (MPEG-4 Audio)"},
            {u"opus", u"Opus"},
            {u"mka", u"MKA (Matroska Audio)"},
            {u"mkv-copy", u"MKV, no re-encoding"},
            {u"mka-copy", u"Audio only, no re-encoding"},
            {u"mp4-h264", u"MP4 H.264"},
        }};
        for (const auto &[key, displayName] : pinned) {
            const std::optional<int> index = findFormatByKey(key);
            // On failure this prints the key and leaves the slot, so the index below is read only
            // when there is one.
            QVERIFY2(index, qPrintable(key.toString()));
            // Looks the name up through the found index instead of the loop's position, so the
            // order of the pinned rows does not matter.
            QCOMPARE(outputFormats[std::size_t(*index)].displayName, displayName);
        }
        // Keys have a single spelling: another case, an added blank or an empty key finds nothing.
        QVERIFY(!findFormatByKey(u"MP3"));
        QVERIFY(!findFormatByKey(u"mp3 "));
        QVERIFY(!findFormatByKey(u""));
    }

    // The name is cut at the bracket along with the blank before it, so "MP3 (MPEG Audio Layer 3)"
    // becomes "MP3". A name without a bracket stays whole, comma and blanks included.
    void shortNamesEndBeforeTheBracket()
    {
        QCOMPARE(shortFormatName(*findFormatByKey(u"mp3")), u"MP3");
        QCOMPARE(shortFormatName(*findFormatByKey(u"mkv")), u"MKV");
        QCOMPARE(shortFormatName(*findFormatByKey(u"psp")), u"PSP");
        QCOMPARE(shortFormatName(*findFormatByKey(u"webm")), u"WebM");
        QCOMPARE(shortFormatName(*findFormatByKey(u"mkv-copy")), u"MKV, no re-encoding");
        // An index past the table gives an empty name.
        QCOMPARE(shortFormatName(outputFormatCount), u"");
    }

    // A list text is the display name, a blank, and the extension with its dot in brackets.
    // Brackets already in the name stay, which is why AAC shows two pairs.
    void composesListTexts_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");

        QTest::newRow("first") << 0 << "3GP2 (.3g2)";
        QTest::newRow("extension unlike argument") << 3 << "AAC (ADTS) (.aac)";
        QTest::newRow("gif") << 14 << "GIF (.gif)";
        QTest::newRow("longest") << 44 << "U16LE (PCM UNSIGNED 16 BIT LITTLE ENDIAN) (.raw)";
        QTest::newRow("last of the first catalogue") << 50 << "ALAW (PCM A LAW) (.raw)";
        QTest::newRow("first added") << 51 << "MKV (Matroska Video) (.mkv)";
        QTest::newRow("four-letter extension") << 52 << "WebM (.webm)";
        // Taken from the count, so this row always looks at the final entry and needs a new text
        // once another format is appended.
        QTest::newRow("last") << outputFormatCount - 1 << "MP4 H.264 (.mp4)";
        QTest::newRow("below the table") << -1 << "";
        QTest::newRow("beyond the table") << outputFormatCount << "";
    }

    void composesListTexts()
    {
        QFETCH(int, index);
        QFETCH(QString, expected);
        QCOMPARE(formatListText(index).toString(), expected);
    }

    void longestListTextFitsItsBuffer()
    {
        qsizetype longest = 0;
        for (int i = 0; i < outputFormatCount; ++i)
            longest = std::max(longest, formatListText(i).size());
        // The longest entry is U16LE: 41 characters of name plus 7 for " (.raw)" make 48. A longer
        // name added later changes this number and draws attention to the capacity.
        QCOMPARE(longest, qsizetype(48));
        // Strictly less, so at least one character of the capacity stays free.
        QVERIFY(longest < formatListTextCapacity);
    }
};

QTEST_GUILESS_MAIN(OutputFormatsTest)
#include "tst_output_formats.moc"
