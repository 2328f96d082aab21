/*
 * Defines the full lists of codecs and bitrates, independent of any one format. The codec tables
 * are written out and checked against the capacities of their texts. The bitrates are computed
 * instead: numbers are generated, turned into text in constant arrays, and then exposed as views
 * into those arrays. All of it happens during compilation, and assertions tie the generated values
 * to the declared list sizes.
 */
#include "catalogue/ShowAllLists.h"

#include "catalogue/FixedText.h"

#include <vector>

// Each row pairs the label with the encoder's ffmpeg name; "Default" has an empty one. The count
// must match the rows: an extra row does not compile, but a missing one leaves an entry with empty
// texts at the end.
constexpr std::array<CodecChoice, 47> allVideoCodecs {{
    {u"Default", u""},
    {u"Direct Stream Copy", u"copy"},
    {u"BMP", u"bmp"},
    {u"DV Video", u"dvvideo"},
    {u"FFV1", u"ffv1"},
    {u"FFV HUFF", u"ffvhuff"},
    {u"FlashSV", u"flashsv"},
    {u"FLV", u"flv"},
    {u"GIF", u"gif"},
    {u"H261", u"h261"},
    {u"H263", u"h263"},
    {u"H263+", u"h263p"},
    {u"H264", u"libx264"},
    {u"HuffYUV", u"huffyuv"},
    {u"JPEGLS", u"jpegls"},
    {u"Theora", u"libtheora"},
    {u"XviD", u"libxvid"},
    {u"LJPEG", u"ljpeg"},
    {u"MJPEG", u"mjpeg"},
    {u"MPEG1 Video", u"mpeg1video"},
    {u"MPEG2 Video", u"mpeg2video"},
    {u"MPEG4", u"mpeg4"},
    {u"MS MPEG4", u"msmpeg4"},
    {u"MS MPEG4 V1", u"msmpeg4v1"},
    {u"MS MPEG4 V2", u"msmpeg4v2"},
    {u"PAM", u"pam"},
    {u"PBM", u"pbm"},
    {u"PGM", u"pgm"},
    {u"PGM YUV", u"pgmyuv"},
    {u"PNG", u"png"},
    {u"PPM", u"ppm"},
    {u"RAW Video", u"rawvideo"},
    {u"Real Video 10", u"rv10"},
    {u"Real Video 20", u"rv20"},
    {u"SGI", u"sgi"},
    {u"SNOW", u"snow"},
    {u"SVQ1 Sorenson Video", u"svq1"},
    {u"Targa", u"targa"},
    {u"TIFF", u"tiff"},
    {u"VP6", u"vp6"},
    {u"WMV1", u"wmv1"},
    {u"WMV2", u"wmv2"},
    {u"ZLIB", u"zlib"},
    {u"ZMBV", u"zmbv"},
    {u"H.265/HEVC", u"libx265"},
    {u"AV1", u"libsvtav1"},
    {u"VP9", u"libvpx-vp9"},
}};

constexpr std::array<CodecChoice, 40> allAudioCodecs {{
    {u"Default", u""},
    {u"Direct Stream Copy", u"copy"},
    {u"AC3", u"ac3"},
    {u"ADPCM IMA WAV", u"adpcm_ima_wav"},
    {u"ADPCM MS", u"adpcm_ms"},
    {u"ADPCM SWF", u"adpcm_swf"},
    {u"ADPCM YAMAHA", u"adpcm_yamaha"},
    {u"FLAC", u"flac"},
    {u"G726", u"g726"},
    {u"AMR NB", u"libamr_nb"},
    {u"AMR WB", u"libamr_wb"},
    {u"AAC", u"libfaac"},
    {u"GSM", u"libgsm"},
    {u"GSM MS", u"libgsm_ms"},
    {u"MP3", u"libmp3lame"},
    {u"MP2", u"mp2"},
    {u"PCM ALAW", u"pcm_alaw"},
    {u"PCM MULAW", u"pcm_mulaw"},
    {u"PCM Signed 16 Bit Big-Endian", u"pcm_s16be"},
    {u"PCM Signed 16 Bit Little-Endian", u"pcm_s16le"},
    {u"PCM Signed 24 Bit Big-Endian", u"pcm_s24be"},
    {u"PCM Signed 24 Bit D-Cinema Audio", u"pcm_s24daud"},
    {u"PCM Signed 24 Bit Little-Endian", u"pcm_s24le"},
    {u"PCM Signed 32 Bit Big-Endian", u"pcm_s32be"},
    {u"PCM Signed 32 Bit Little-Endian", u"pcm_s32le"},
    {u"PCM Signed 8 Bit", u"pcm_s8"},
    {u"PCM Unsigned 16 Bit Big-Endian", u"pcm_u16be"},
    {u"PCM Unsigned 16 Bit Little-Endian", u"pcm_u16le"},
    {u"PCM Unsigned 24 Bit Big-Endian", u"pcm_u24be"},
    {u"PCM Unsigned 24 Bit Little-Endian", u"pcm_u24le"},
    {u"PCM Unsigned 32 Bit Big-Endian", u"pcm_u32be"},
    {u"PCM Unsigned 32 Bit Little-Endian", u"pcm_u32le"},
    {u"PCM Unsigned 8 Bit", u"pcm_u8"},
    {u"SONIC", u"sonic"},
    {u"SONICLS", u"sonicls"},
    {u"VORBIS", u"vorbis"},
    {u"WMA V1", u"wmav1"},
    {u"WMA V2", u"wmav2"},
    {u"Opus", u"libopus"},
    {u"ALAC", u"alac"},
}};

namespace {

// Count is deduced, so one check serves both tables; only the label capacity differs between them.
template <std::size_t Count>
constexpr bool fitCapacities(const std::array<CodecChoice, Count> &codecs, qsizetype labelCapacity)
{
    for (const CodecChoice &codec : codecs) {
        // A text as long as its capacity is already too long.
        if (codec.label.size() >= labelCapacity || codec.argument.size() >= showAllArgumentCapacity)
            return false;
    }
    return true;
}
static_assert(fitCapacities(allVideoCodecs, videoCodecLabelCapacity));
static_assert(fitCapacities(allAudioCodecs, audioCodecLabelCapacity));

// Video bitrates grow in coarser steps as they rise: 32 up to 1000, 64 up to 3000,
// 96 up to 5000 and 128 beyond, ending below 10000.
constexpr std::vector<int> videoBitrateValues()
{
    // Memory taken during compilation must also be released during it, so this vector can serve
    // the constants below but cannot be kept as one.
    std::vector<int> values;
    for (int v = 64; v < 10000;) {
        values.push_back(v);
        v += 32;
        // The tests add up and look at the value already raised. From 992 the first step gives
        // 1024, which is above 1000 and becomes 1056, so 1024 itself is not offered. In the same
        // way 2976 is followed by 3072, and 4992 by 5120.
        if (v > 1000)
            v += 32;
        if (v > 3000)
            v += 32;
        if (v > 5000)
            v += 32;
    }
    return values;
}
// The steps yield 30, 31, 21 and 39 values, 121 in all, the last being 9984. Changing a step or
// limit means changing the declared size too.
static_assert(videoBitrateValues().size() == videoBitrateList.size());

using BitrateText = FixedText<6>;

// Keeps the characters in a constant of its own, because the views made from it below own none.
constexpr auto videoBitrateTexts = [] {
    std::array<BitrateText, videoBitrateList.size()> texts {};
    const std::vector<int> values = videoBitrateValues();
    // Indexing is in range because the assertion above has matched the two sizes.
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i].appendNumber(values[i]);
    return texts;
}();

// Even steps of 16 need no helper: index 0 gives 32, index 1 gives 48 and index 18 gives 320.
constexpr auto audioBitrateTexts = [] {
    std::array<BitrateText, allAudioBitrates.size()> texts {};
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i].appendNumber(32 + 16 * int(i));
    return texts;
}();
// Catches a change in the number of entries that would move the top bitrate away from 320.
static_assert(32 + 16 * (allAudioBitrates.size() - 1) == 320);

} // namespace

// Must follow the text arrays, whose characters these views point to.
constexpr std::array<QStringView, 19> allAudioBitrates = viewsOf(audioBitrateTexts);
constexpr std::array<QStringView, 121> videoBitrateList = viewsOf(videoBitrateTexts);
