#include "catalogue/OutputFormats.h"

#include "catalogue/FixedText.h"

namespace {

// Matroska takes subtitles of every kind and attachments (fonts) as they are.
constexpr QStringView mkvStreams = u"-map 0:V? -map 0:a? -map 0:s? -map 0:t? -scodec copy";
// MP4 takes text subtitles as its own timed text.
constexpr QStringView mp4Streams = u"-map 0:V? -map 0:a? -map 0:s? -scodec mov_text";
// Every audio track and the pictures that are no video: cover art, copied.
constexpr QStringView audioAndPictureStreams = u"-map 0:a -map 0:v? -map -0:V -vcodec copy";

} // namespace

constexpr std::array<OutputFormat, outputFormatCount> outputFormats {{
    {u"3g2", u"3g2", u"3g2", u"3GP2"},
    {u"3gp", u"3gp", u"3gp", u"3GP"},
    {u"ac3", u"ac3", u"ac3", u"AC3"},
    {u"aac", u"adts", u"aac", u"AAC (ADTS)"},
    {u"aiff", u"aiff", u"aiff", u"AIFF (Audio IFF)"},
    {u"amr", u"amr", u"amr", u"AMR (3GPP AMR)"},
    {u"asf", u"asf", u"asf", u"ASF"},
    {u"au", u"au", u"au", u"AU (SUN AU)"},
    {u"avi", u"avi", u"avi", u"AVI"},
    {u"dv", u"dv", u"dv", u"DV (DV Video)"},
    {u"dvd", u"dvd", u"vob", u"DVD (MPEG2 PS DVD VOB)"},
    {u"ffm", u"ffm", u"ffm", u"FFM"},
    {u"flac", u"flac", u"flac", u"FLAC"},
    {u"flv", u"flv", u"flv", u"FLV"},
    {u"gif", u"gif -pix_fmt rgb24 -loop_output 0", u"gif", u"GIF"},
    {u"mmf", u"mmf", u"mmf", u"MMF"},
    {u"mov", u"mov", u"mov", u"MOV"},
    {u"mp2", u"mp2", u"mp2", u"MP2 (MPEG Audio Layer 2)"},
    {u"mp3", u"mp3", u"mp3", u"MP3 (MPEG Audio Layer 3)"},
    {u"mp4", u"mp4", u"mp4", u"MP4"},
    {u"mpeg1", u"mpeg", u"mpg", u"MPEG1 (MPEG1 System)"},
    {u"mpeg2-ps", u"vob", u"mpg", u"MPEG2 PS (Program Stream)"},
    {u"mpeg2-ts", u"mpegts", u"mpg", u"MPEG2 TS (Transport Stream)"},
    {u"nut", u"nut", u"nut", u"NUT"},
    {u"ogg-audio", u"ogg -vn", u"ogg", u"OGG Audio"},
    {u"ogg", u"ogg", u"ogg", u"OGG Video and Audio"},
    {u"psp", u"psp", u"mp4", u"PSP (MP4)"},
    {u"rawvideo", u"rawvideo", u"yuv", u"RAW Video"},
    {u"rm", u"rm", u"rm", u"RM"},
    {u"svcd", u"svcd", u"mpg", u"SVCD (MPEG2 PS)"},
    {u"swf", u"swf", u"swf", u"SWF (Flash)"},
    {u"vcd", u"vcd", u"mpg", u"VCD (MPEG1 System)"},
    {u"vob", u"vob", u"vob", u"VOB (MPEG2 PS)"},
    {u"voc", u"voc", u"voc", u"VOC (Creative Voice)"},
    {u"wav", u"wav", u"wav", u"WAV"},
    {u"y4m", u"yuv4mpegpipe", u"y4m", u"YUV4MPEG Pipe"},
    {u"m1v", u"mpeg1video", u"m1v", u"MPEG1 Video Only"},
    {u"m2v", u"mpeg2video", u"m2v", u"MPEG2 Video Only"},
    {u"m4v", u"m4v", u"m4v", u"M4V (MPEG4 Video Only)"},
    {u"h261", u"h261", u"h261", u"H261"},
    {u"h263", u"h263", u"h263", u"H263"},
    {u"mjpeg", u"mjpeg", u"mjpg", u"MJPEG video"},
    {u"mpjpeg", u"mpjpeg", u"mjpg", u"MPJPEG (Mime multipart JPEG)"},
    {u"u16be", u"u16be", u"raw", u"U16BE (PCM UNSIGNED 16 BIT BIG ENDIAN)"},
    {u"u16le", u"u16le", u"raw", u"U16LE (PCM UNSIGNED 16 BIT LITTLE ENDIAN)"},
    {u"u8", u"u8", u"raw", u"U8 (PCM UNSIGNED 8 BIT)"},
    {u"s16be", u"s16be", u"raw", u"S16BE (PCM SIGNED 16 BIT BIG ENDIAN)"},
    {u"s16le", u"s16le", u"raw", u"S16LE (PCM SIGNED 16 BIT LITTLE ENDIAN)"},
    {u"s8", u"s8", u"raw", u"S8 (PCM SIGNED 8 BIT)"},
    {u"mulaw", u"mulaw", u"raw", u"MULAW (PCM MU LAW)"},
    {u"alaw", u"alaw", u"raw", u"ALAW (PCM A LAW)"},
    // Today's containers keep every stream of the source they can carry. Cover pictures
    // are video streams that "V" leaves out; the audio formats take them alone, copied.
    {u"mkv", u"matroska", u"mkv", u"MKV (Matroska Video)", mkvStreams},
    {u"webm", u"webm", u"webm", u"WebM", u"-map 0:V? -map 0:a? -map 0:s? -scodec webvtt"},
    // Playback starts before the whole file is read: the index goes to the front.
    {u"mp4-hevc", u"mp4 -movflags +faststart", u"mp4", u"MP4 H.265/HEVC", mp4Streams},
    {u"mp4-av1", u"mp4 -movflags +faststart", u"mp4", u"MP4 AV1", mp4Streams},
    {u"m4a", u"ipod", u"m4a", u"M4A (MPEG-4 Audio)", audioAndPictureStreams},
    // Ogg Opus carries no pictures as streams.
    {u"opus", u"opus", u"opus", u"Opus", u"-map 0:a"},
    {u"mka", u"matroska", u"mka", u"MKA (Matroska Audio)", audioAndPictureStreams},
    // The two that copy everything they keep, whatever codecs the source has.
    {u"mkv-copy", u"matroska -codec copy", u"mkv", u"MKV, no re-encoding", u"-map 0:v? -map 0:a? -map 0:s? -map 0:t?"},
    {u"mka-copy", u"matroska -acodec copy", u"mka", u"Audio only, no re-encoding", audioAndPictureStreams},
    // The video that every browser and phone plays, ready to stream as it downloads.
    {u"mp4-h264", u"mp4 -movflags +faststart", u"mp4", u"MP4 H.264", mp4Streams},
}};

namespace {

constexpr bool textsFitTheirCapacities()
{
    for (const OutputFormat &format : outputFormats) {
        if (format.key.isEmpty() || format.key.size() >= formatKeyCapacity
            || format.formatArgument.size() >= formatArgumentCapacity
            || format.extension.size() >= extensionCapacity
            || format.displayName.size() >= displayNameCapacity)
            return false;
    }
    return true;
}
static_assert(textsFitTheirCapacities());

constexpr bool sameText(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

constexpr bool keysAreUnique()
{
    for (std::size_t i = 0; i < outputFormats.size(); ++i) {
        for (std::size_t j = i + 1; j < outputFormats.size(); ++j) {
            if (sameText(outputFormats[i].key, outputFormats[j].key))
                return false;
        }
    }
    return true;
}
static_assert(keysAreUnique());

// The list texts are composed once, by the compiler; a text that would not fit
// its capacity stops the build.
constexpr auto formatListTexts = [] {
    std::array<FixedText<formatListTextCapacity>, outputFormatCount> texts {};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i].append(outputFormats[i].displayName);
        texts[i].append(u" (.");
        texts[i].append(outputFormats[i].extension);
        texts[i].append(u")");
    }
    return texts;
}();

} // namespace

QStringView formatListText(int index)
{
    if (!isValidFormatIndex(index))
        return {};
    return formatListTexts[std::size_t(index)].view();
}

QStringView shortFormatName(int index)
{
    if (!isValidFormatIndex(index))
        return {};
    const QStringView name = outputFormats[std::size_t(index)].displayName;
    const qsizetype bracket = name.indexOf(u" (");
    return bracket < 0 ? name : name.left(bracket);
}

std::optional<int> findFormatByArgument(QStringView argument)
{
    for (int index = 0; index < outputFormatCount; ++index) {
        if (outputFormats[std::size_t(index)].formatArgument == argument)
            return index;
    }
    return std::nullopt;
}

std::optional<int> findFormatByKey(QStringView key)
{
    for (int index = 0; index < outputFormatCount; ++index) {
        if (outputFormats[std::size_t(index)].key == key)
            return index;
    }
    return std::nullopt;
}

namespace {

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

template <typename Matches>
QList<int> formatsWhere(Matches matches)
{
    QList<int> found;
    for (int index = 0; index < outputFormatCount; ++index) {
        if (matches(outputFormats[std::size_t(index)], index))
            found << index;
    }
    return found;
}

} // namespace

QList<int> formatsNamed(QStringView name)
{
    // The ways of naming a format, the most exact first; the first way that finds any wins.
    const QList<int> candidates[] {
        formatsWhere([name](const OutputFormat &format, int) { return format.formatArgument == name; }),
        formatsWhere([name](const OutputFormat &format, int) { return sameName(format.displayName, name); }),
        formatsWhere([name](const OutputFormat &, int index) { return sameName(formatListText(index), name); }),
        formatsWhere([name](const OutputFormat &, int index) { return sameName(shortFormatName(index), name); }),
    };
    for (const QList<int> &found : candidates) {
        if (!found.isEmpty())
            return found;
    }
    return {};
}
