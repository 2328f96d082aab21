// Output names from a pattern: what each placeholder gives, what becomes of characters
// that a name cannot hold, what stands in for a missing tag, and that no name leaves the
// output folder or grows past what a file system takes.

#include "text/NamePattern.h"

#include <QTest>

namespace {

// Fills in every field that the patterns use, each with a different value, so that a placeholder
// reading the wrong field shows in the path. Tests copy it and change single fields.
NameFields album()
{
    NameFields fields;
    fields.artist = "Nina Vale";
    fields.albumArtist = "Various";
    fields.album = "Night Roads";
    fields.title = "Harbour";
    fields.track = "3";
    fields.disc = "2";
    fields.year = "2019";
    fields.genre = "Folk";
    fields.fileName = "03 harbour";
    fields.folder = "rips";
    return fields;
}

} // namespace

// Lets QTest store NameFields in a column and fetch it again. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(NameFields)

class NamePatternTest : public QObject
{
    Q_OBJECT

private slots:
    void rendersPatterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<NameFields>("fields");
        QTest::addColumn<QString>("path");

        const NameFields full = album();
        QTest::newRow("folders from the pattern") << "{artist}/{album}/{track:02} {title}" << full
                                                  << "Nina Vale/Night Roads/03 Harbour.mp3";
        QTest::newRow("every placeholder")
            << "{albumartist}-{artist}-{album}-{title}-{track}-{disc}-{year}-{genre}-{filename}-{folder}" << full
            << "Various-Nina Vale-Night Roads-Harbour-3-2-2019-Folk-03 harbour-rips.mp3";
        // The width is a minimum padded with zeros, with or without a leading 0: disc 2 at width 3
        // gives 002, track 3 at width 2 gives 03 and at width 1 stays 3.
        QTest::newRow("widths") << "{disc:3}-{track:02}-{track:1}" << full << "002-03-3.mp3";

        NameFields slashes = full;
        slashes.artist = "AC/DC";
        slashes.title = "Back\nin:Black?";
        // Slashes and control characters of a tag become a dash, the refused colon and question
        // mark an underscore. Only the slash written in the pattern makes a folder.
        QTest::newRow("a slash or control character in a tag, refused characters")
            << "{artist}/{title}" << slashes << "AC-DC/Back-in_Black_.mp3";
        // One underscore for each refused character, so the neighbours > and | give two.
        QTest::newRow("refused characters of the pattern") << "a<b>|c\"d*" << full << "a_b__c_d_.mp3";

        NameFields missing;
        missing.fileName = "take one";
        missing.folder = "clips";
        // A missing disc counts as 1 and a missing track as 0, which the width then pads to 00.
        // The title falls back to the file name.
        QTest::newRow("stand-ins") << "{albumartist}/{album}/{disc}-{track:02} {title} {year} {genre}" << missing
                                   << "Unknown Artist/Unknown Album/1-00 take one Unknown Year Unknown Genre.mp3";
        NameFields blanks = full;
        blanks.albumArtist = "  ";
        blanks.title = "";
        // A tag of blanks alone counts as missing, just like an empty one.
        QTest::newRow("album artist falls back to the artist, title to the file name")
            << "{albumartist} - {title}" << blanks << "Nina Vale - 03 harbour.mp3";

        NameFields counted = full;
        counted.track = "3/12";
        counted.disc = "01/2";
        // Only the part before the slash is used, and as a number: 3/12 at width 2 gives 03, while
        // 01/2 without a width loses its zero and gives 1.
        QTest::newRow("a track of a count") << "{disc}.{track:02}" << counted << "1.03.mp3";
        counted.track = "A1";
        // Text that is no number is kept as it is, and the width has no effect. Earlier rows hold
        // their own copies, so changing counted here leaves them alone.
        QTest::newRow("a track that is no number") << "{track:02} {title}" << counted << "A1 Harbour.mp3";

        NameFields climbing = full;
        climbing.artist = "..";
        climbing.album = "../..";
        climbing.title = "/etc/passwd";
        // A part that is just two dots becomes two underscores. In the album the slash turns into
        // a dash first, and ..-.. is an ordinary name that needs no further change.
        QTest::newRow("tags that climb stay names") << "{artist}/{album}/{title}" << climbing
                                                    << "__/..-../-etc-passwd.mp3";
        // Empty parts, from the leading slash and the double one, are dropped; dot parts have
        // their dots replaced, so the path stays relative and goes down only.
        QTest::newRow("a pattern that climbs or is absolute") << "/../a/./b//{title}" << full << "__/a/_/b/Harbour.mp3";
        // An empty last part would leave a file without a name, so the file name field steps in.
        QTest::newRow("a pattern ending in a folder") << "{artist}/" << full << "Nina Vale/03 harbour.mp3";
        QTest::newRow("blanks at the ends of a part") << " {genre} / {title} " << full << "Folk/Harbour.mp3";
        NameFields unicode = full;
        unicode.artist = "Björk";
        unicode.title = "Jóga 🎵";
        QTest::newRow("non-ASCII kept") << "{artist}/{title}" << unicode << "Björk/Jóga 🎵.mp3";
    }

    void rendersPatterns()
    {
        QFETCH(QString, pattern);
        QFETCH(NameFields, fields);
        QFETCH(QString, path);
        // An empty refusal means the pattern is accepted. Rendering is checked only for accepted
        // patterns.
        QCOMPARE(namePatternRefusal(pattern), QString());
        QCOMPARE(renderNamePattern(pattern, fields, u"mp3"), path);
    }

    // Each part holds at most 255 bytes of UTF-8, cut between characters, the extension
    // kept whole.
    void cutsLongNames_data()
    {
        QTest::addColumn<QString>("unit"); // repeated to make a long title
        // The extension takes 5 of the 255 bytes, leaving 250 for whole characters: 83 of three
        // bytes make 249, so that name ends at 254.
        QTest::addColumn<int>("fileBytes");

        QTest::newRow("ASCII") << "a" << 255;
        QTest::newRow("two bytes") << "é" << 255;   // 2 * 125 + ".flac"
        QTest::newRow("three bytes") << "€" << 254; // 3 * 83 + ".flac"
        QTest::newRow("four bytes") << "🎵" << 253; // 4 * 62 + ".flac"
    }

    void cutsLongNames()
    {
        QFETCH(QString, unit);
        QFETCH(int, fileBytes);
        NameFields fields = album();
        // 300 repeats pass the limit even at one byte each. The album is as long, to show that
        // folder and file are cut separately.
        fields.title = unit.repeated(300);
        fields.album = unit.repeated(300);
        const QString path = renderNamePattern(u"{album}/{title}", fields, u"flac");
        const QStringList parts = path.split(u'/');
        QCOMPARE(parts.size(), 2);
        QVERIFY(parts[0].toUtf8().size() <= nameByteLimit);
        // A cut between characters wastes at most 3 bytes, when the next one needs 4: 63 * 4 =
        // 252, still above 251. This catches cutting more than needed.
        QVERIFY(parts[0].toUtf8().size() > nameByteLimit - 4);
        QCOMPARE(parts[1].toUtf8().size(), fileBytes);
        QVERIFY(parts[1].endsWith(u".flac"));
        // Whole characters only: the text encodes back to itself.
        QCOMPARE(QString::fromUtf8(path.toUtf8()), path);
        // Without the 5 characters of the extension only whole units may remain: no half character
        // and no mark for the cut.
        QVERIFY(parts[1].chopped(5).remove(unit).isEmpty());
    }

    void refusesBadPatterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("refusal");

        // The one row that spells out the list of known placeholders; the next gives just the
        // start of the same message.
        QTest::newRow("unknown placeholder")
            << "{artist}/{composer}"
            << "unknown placeholder {composer} (known: {artist}, {albumartist}, {album}, {title}, {track}, "
               "{disc}, {year}, {genre}, {filename}, {folder})";
        QTest::newRow("placeholders go by their names exactly") << "{Artist}" << "unknown placeholder {Artist}";
        // Positions count from 1: {artist}/ takes nine characters, so the open brace is the tenth.
        QTest::newRow("unclosed brace") << "{artist}/{title" << "the '{' at character 10 is not closed";
        // The outer brace is the one reported, since a second { cannot stand inside a placeholder.
        QTest::newRow("brace inside a placeholder") << "{art{ist}" << "the '{' at character 1 is not closed";
        QTest::newRow("lone closing brace") << "a}b" << "the '}' at character 2 closes no brace";
        // Zero and 100 mark widths outside the accepted range, while rendersPatterns uses 1, 2 and
        // 3. A colon with nothing after it is refused too, not read as no width.
        QTest::newRow("width of zero") << "{track:0}" << "bad width in {track:0}";
        QTest::newRow("width not a number") << "{track:xx}" << "bad width in {track:xx}";
        QTest::newRow("width missing") << "{disc:}" << "bad width in {disc:}";
        QTest::newRow("width too wide") << "{track:100}" << "bad width in {track:100}";
        QTest::newRow("width of a text") << "{title:02}" << "{title} takes no width";
    }

    void refusesBadPatterns()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, refusal);
        const QString said = namePatternRefusal(pattern);
        // Comparing the beginning lets a row leave out the rest of a long message. A pattern
        // accepted by mistake gives an empty text and fails here as well.
        QVERIFY2(said.startsWith(refusal), qPrintable(said));
    }
};

QTEST_GUILESS_MAIN(NamePatternTest)
#include "tst_name_pattern.moc"
