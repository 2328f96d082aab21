// Compares every catalogue table with a second, independent transcription kept in
// catalogue_expected.txt, so that a mistyped entry, a missing entry or entries in the
// wrong order show up as the one line that differs.

#include "catalogue/ChannelChoices.h"
#include "catalogue/FormatProfiles.h"
#include "catalogue/OptionSets.h"
#include "catalogue/OutputFormats.h"
#include "catalogue/ShowAllLists.h"

#include <QFile>
#include <QSet>
#include <QTest>

namespace {

// Ties a set's address to its name, so that nameOf() can write a profile entry's pointer as text.
struct NamedVideoSet
{
    const VideoOptions *set;
    const char *name;
};

struct NamedAudioSet
{
    const AudioOptions *set;
    const char *name;
};

// The order here is the order of the "videoset" lines, so it has to agree with the expected file.
// A new set that a profile uses must be added here, or its entries read "<unnamed video set>".
const NamedVideoSet videoSets[] = {
    {&copyVideo, "copyVideo"},         {&mobileVideo, "mobileVideo"},
    {&mobileH263Video, "mobileH263Video"}, {&fullVideo800, "fullVideo800"},
    {&fullVideo, "fullVideo"},         {&fullVideo1400, "fullVideo1400"},
    {&h261Video, "h261Video"},         {&h263Video, "h263Video"},
    {&dvVideo, "dvVideo"},             {&dvTargetVideo, "dvTargetVideo"},
    {&discTargetVideo, "discTargetVideo"}, {&gifVideo, "gifVideo"},
    {&h264Video, "h264Video"},         {&hevcVideo, "hevcVideo"},
    {&av1Video, "av1Video"},           {&vp9Video, "vp9Video"},
    {&vaapiVideo, "vaapiVideo"},       {&vaapiIndexVideo, "vaapiIndexVideo"},
    {&quickSyncVideo, "quickSyncVideo"}, {&nvencVideo, "nvencVideo"},
};

// The same rules hold here for the "audioset" lines.
const NamedAudioSet audioSets[] = {
    {&copyAudio, "copyAudio"},         {&mobileAacAudio, "mobileAacAudio"},
    {&amrNbAudio, "amrNbAudio"},       {&amrWbAudio, "amrWbAudio"},
    {&ac3Audio, "ac3Audio"},           {&aacAudio, "aacAudio"},
    {&pcmAudio, "pcmAudio"},           {&wmaAudio, "wmaAudio"},
    {&mpegAudio, "mpegAudio"},         {&vorbisAudio, "vorbisAudio"},
    {&flacAudio, "flacAudio"},         {&flashMp3Audio, "flashMp3Audio"},
    {&flashPcmAudio, "flashPcmAudio"}, {&mmfAudio, "mmfAudio"},
    {&aacAudio160, "aacAudio160"},     {&opusAudio128, "opusAudio128"},
    {&vorbisAudio160, "vorbisAudio160"}, {&mp3Audio192, "mp3Audio192"},
    {&ac3Audio384, "ac3Audio384"},     {&losslessAudio, "losslessAudio"},
};

// Compares addresses, not contents, so two sets with equal values still count as different sets.
QString nameOf(const VideoOptions *set)
{
    for (const NamedVideoSet &named : videoSets) {
        if (named.set == set)
            return QString::fromLatin1(named.name);
    }
    // An unlisted or null pointer ends up as this text in the compared line, where it shows as a
    // difference.
    return QStringLiteral("<unnamed video set>");
}

QString nameOf(const AudioOptions *set)
{
    for (const NamedAudioSet &named : audioSets) {
        if (named.set == set)
            return QString::fromLatin1(named.name);
    }
    return QStringLiteral("<unnamed audio set>");
}

// Each entry in brackets, so an empty entry ("[]") differs from no entry at all.
QString bracketed(std::span<const QStringView> list)
{
    // Entries follow each other without a separator: "a", an empty entry and "b" give "[a][][b]".
    QString text;
    for (QStringView entry : list)
        text += u'[' + entry.toString() + u']';
    return text;
}

QString line(const QStringList &fields)
{
    // Nothing is escaped, which is enough because lines are compared whole and never split into
    // fields again.
    return fields.join(u'|');
}

// A field that only some entries have comes last, and only where it is not empty.
QStringList withOptional(QStringList fields, const QString &optional)
{
    // A format without kept streams gives a line of five fields, one with them a line of six.
    if (!optional.isEmpty())
        fields << optional;
    return fields;
}

// A set's levels and, after them, the range its encoder takes ("[CRF 23]0-51").
QString qualityLevelsWithRange(const VideoOptions &set)
{
    // The empty text makes withOptional() leave the field out, so a set without levels has no
    // range in its line either.
    if (set.qualityLevels.empty())
        return {};
    return bracketed(set.qualityLevels)
        + QStringLiteral("%1-%2").arg(set.qualityRange.lowest).arg(set.qualityRange.highest);
}

// The position is part of each line, so two swapped codecs change both of their lines. Count comes
// from the array itself and follows its size.
template <std::size_t Count>
void appendCodecs(QStringList &lines, const char *kind, const std::array<CodecChoice, Count> &codecs)
{
    for (std::size_t i = 0; i < Count; ++i) {
        lines << line({QString::fromLatin1(kind), QString::number(i), codecs[i].label.toString(),
                       codecs[i].argument.toString()});
    }
}

template <std::size_t Count>
QString valueList(const char *name, const std::array<QStringView, Count> &values)
{
    return line({QStringLiteral("list"), QString::fromLatin1(name), bracketed(values)});
}

// Writes the whole catalogue as text, one line an entry, in a fixed order: formats, codecs, value
// lists, channels, option sets, then the entries of each profile. everyLineMatches() compares by
// position, so a change of order here needs the same change in the expected file.
QStringList catalogueLines()
{
    QStringList lines;
    for (int i = 0; i < outputFormatCount; ++i) {
        const OutputFormat &format = outputFormats[std::size_t(i)];
        lines << line(withOptional({QStringLiteral("format"), QString::number(i), format.displayName.toString(),
                                    format.formatArgument.toString(), format.extension.toString()},
                                   format.keptStreams.toString()));
    }
    appendCodecs(lines, "allvideo", allVideoCodecs);
    appendCodecs(lines, "allaudio", allAudioCodecs);
    lines << valueList("allFrameSizes", allFrameSizes) << valueList("allFrameRates", allFrameRates)
          << valueList("allSampleRates", allSampleRates);
    for (std::size_t i = 0; i < channelChoices.size(); ++i) {
        lines << line({QStringLiteral("channel"), QString::number(i), channelChoices[i].label.toString(),
                       QString::number(channelChoices[i].value)});
    }
    for (const NamedVideoSet &named : videoSets) {
        lines << line(withOptional({QStringLiteral("videoset"), QString::fromLatin1(named.name),
                                    bracketed(named.set->frameSizes), bracketed(named.set->frameRates),
                                    named.set->defaultBitrate.toString()},
                                   qualityLevelsWithRange(*named.set)));
    }
    for (const NamedAudioSet &named : audioSets) {
        lines << line({QStringLiteral("audioset"), QString::fromLatin1(named.name),
                       QString::number(named.set->defaultChannels), bracketed(named.set->sampleRates),
                       bracketed(named.set->bitrates)});
    }
    // Profiles belong to formats by position: the "video" and "audio" lines numbered 3 are the
    // entries of the format on the "format" line numbered 3.
    for (int row = 0; row < outputFormatCount; ++row) {
        const FormatProfile &profile = formatProfiles[std::size_t(row)];
        for (const VideoCodecEntry &entry : profile.videoEntries) {
            // The set appears by name only; its contents are on its own "videoset" line. The
            // entry's place within the profile is not written, but swapped entries still show
            // because the lines change places.
            lines << line({QStringLiteral("video"), QString::number(row), entry.label.toString(),
                           entry.argument.toString(), nameOf(entry.options)});
        }
        for (const AudioCodecEntry &entry : profile.audioEntries) {
            lines << line({QStringLiteral("audio"), QString::number(row), entry.label.toString(),
                           entry.argument.toString(), nameOf(entry.options)});
        }
    }
    return lines;
}

QStringList expectedLines()
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/catalogue_expected.txt"));
    // qFatal() ends the whole program. An empty list instead would give everyLineMatches() no rows
    // to compare.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read the expected catalogue");
    QStringList lines;
    for (const QString &text : QString::fromUtf8(file.readAll()).split(u'\n')) {
        // Drops comments, blank lines and the empty piece after the last line break. Other lines
        // are kept as they are, spaces included.
        if (!text.isEmpty() && !text.startsWith(u'#'))
            lines << text;
    }
    return lines;
}

} // namespace

// The first two tests need each other: everyLineMatches() goes through the expected lines only,
// and nothingBeyondTheExpectedLines() finds entries the catalogue has in addition.
class CatalogueTablesTest : public QObject
{
    Q_OBJECT

private slots:
    void everyLineMatches_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        const QStringList expected = expectedLines();
        // The first 60 characters only label the row in the test's output; the index decides which
        // catalogue line it is compared with.
        for (int i = 0; i < expected.size(); ++i)
            QTest::newRow(qPrintable(expected[i].left(60))) << i << expected[i];
    }

    void everyLineMatches()
    {
        QFETCH(int, index);
        QFETCH(QString, expected);
        // The function runs once for each expected line; static keeps the catalogue from being
        // written out anew each time.
        static const QStringList actual = catalogueLines();
        // Has to come before the access below, which needs an index within the list.
        QVERIFY2(index < actual.size(), "the catalogue has fewer entries than expected");
        // An entry missing in the middle shifts the lines after it, so the first row that fails
        // points to the place.
        QCOMPARE(actual[index], expected);
    }

    void nothingBeyondTheExpectedLines()
    {
        // With 500 expected lines and 501 in the catalogue, every row above could pass if the
        // surplus line came last; only the counts would differ.
        QCOMPARE(catalogueLines().size(), expectedLines().size());
    }

    void everyOptionSetServesSomeEntry()
    {
        // Holds video and audio sets together by address, each once, however many entries share
        // it.
        QSet<const void *> used;
        for (const FormatProfile &profile : formatProfiles) {
            for (const VideoCodecEntry &entry : profile.videoEntries)
                used.insert(entry.options);
            for (const AudioCodecEntry &entry : profile.audioEntries)
                used.insert(entry.options);
        }
        QVERIFY(!used.contains(nullptr));
        for (const NamedVideoSet &named : videoSets)
            QVERIFY2(used.contains(named.set), named.name);
        for (const NamedAudioSet &named : audioSets)
            QVERIFY2(used.contains(named.set), named.name);
        // All named sets are known to be in use by now, so a larger number here means that some
        // entry points to a set missing from the two name tables.
        QCOMPARE(used.size(), qsizetype(std::size(videoSets) + std::size(audioSets)));
    }

    void profileSizesStayWithinTheirSlots()
    {
        std::size_t largestVideo = 0;
        std::size_t largestAudio = 0;
        for (const FormatProfile &profile : formatProfiles) {
            largestVideo = std::max(largestVideo, profile.videoEntries.size());
            largestAudio = std::max(largestAudio, profile.audioEntries.size());
        }
        // Exact numbers, so a further video entry in the largest profile needs 23 here as well as
        // a new line in the expected file.
        QCOMPARE(largestVideo, std::size_t(22)); // AVI
        QCOMPARE(largestAudio, std::size_t(20)); // WAV
        // maxProfileEntries is the limit for both kinds of entry, so the larger of the two numbers
        // decides whether it has to grow.
        QVERIFY(largestVideo <= maxProfileEntries && largestAudio <= maxProfileEntries);
    }
};

// The tables are plain data, so the test does without a GUI application and needs no display.
QTEST_GUILESS_MAIN(CatalogueTablesTest)
#include "tst_catalogue_tables.moc"
