/*
 * Builds, as constants, the table of video and audio codecs that the output formats offer. Entries
 * used by several formats are named once; each format that offers codecs has its own or shared
 * arrays, and the final table holds spans into them. The number in a row's name is its index in
 * that table. Because a codec list position is an index plus one, inserting or reordering entries
 * changes what a stored position selects, so additions go at the end of an array. The checks at
 * the bottom run during compilation and reject a table that breaks the rules for entries.
 */
#include "catalogue/FormatProfiles.h"

namespace {

// ffmpeg's "copy" passes the encoded packets on without decoding them. The interface and software
// encoder keep their defaults, none and empty, which is the combination hasSoftwareSibling()
// demands of an entry that uses no hardware. Rows take this constant by value, so a change here
// reaches each list that offers it.
constexpr VideoCodecEntry videoStreamCopy {u"Direct Stream Copy", u"copy", &copyVideo};
constexpr AudioCodecEntry audioStreamCopy {u"Direct Stream Copy", u"copy", &copyAudio};

// Hardware encoders, after every software entry so that the positions stored before them
// stay. VAAPI takes frames in the device's memory: they are uploaded as NV12.
constexpr VideoCodecEntry h264Vaapi {u"H.264 (VAAPI)", u"h264_vaapi -vf format=nv12,hwupload", &vaapiVideo,
                                     HardwareInterface::Vaapi, u"libx264"};
// The last member is compared with the first word of the arguments offered earlier in the same
// row. "libx264" therefore matches both the bare "libx264" of row 19 and the "libx264 -preset
// faster" of row 51. Unlike the VAAPI entries, this one carries no upload filter.
constexpr VideoCodecEntry h264QuickSync {u"H.264 (Quick Sync)", u"h264_qsv -preset faster", &quickSyncVideo,
                                         HardwareInterface::QuickSync, u"libx264"};
// Preset names belong to the encoder: "p4" is one of NVENC's own, while Quick Sync takes words
// such as "faster". The two cannot be exchanged between entries.
constexpr VideoCodecEntry h264Nvenc {u"H.264 (NVENC)", u"h264_nvenc -preset p4", &nvencVideo,
                                     HardwareInterface::Nvenc, u"libx264"};
// This form carries no tag and serves Matroska, row 51. MP4 has its own variant below, so a change
// to the filter or encoder name here has to be repeated there.
constexpr VideoCodecEntry hevcVaapi {u"HEVC (VAAPI)", u"hevc_vaapi -vf format=nv12,hwupload", &vaapiVideo,
                                     HardwareInterface::Vaapi, u"libx265"};
// The fallback "libx265" ties this entry to rows that offer that encoder earlier. Placing it in
// row 19, which has no libx265 entry, would stop the build at the static_assert.
constexpr VideoCodecEntry hevcQuickSync {u"HEVC (Quick Sync)", u"hevc_qsv -preset faster", &quickSyncVideo,
                                         HardwareInterface::QuickSync, u"libx265"};
constexpr VideoCodecEntry hevcNvenc {u"HEVC (NVENC)", u"hevc_nvenc -preset p4", &nvencVideo,
                                     HardwareInterface::Nvenc, u"libx265"};
// AV1 and VP9 over VAAPI share an option set different from the one H.264 and HEVC use, so the
// options pointer cannot simply be copied from the VAAPI entries above.
constexpr VideoCodecEntry av1Vaapi {u"AV1 (VAAPI)", u"av1_vaapi -vf format=nv12,hwupload", &vaapiIndexVideo,
                                    HardwareInterface::Vaapi, u"libsvtav1"};
constexpr VideoCodecEntry av1QuickSync {u"AV1 (Quick Sync)", u"av1_qsv -preset faster", &quickSyncVideo,
                                        HardwareInterface::QuickSync, u"libsvtav1"};
constexpr VideoCodecEntry av1Nvenc {u"AV1 (NVENC)", u"av1_nvenc -preset p4", &nvencVideo,
                                    HardwareInterface::Nvenc, u"libsvtav1"};
// The fallback has to be spelled "libvpx-vp9" in full. The comparison runs up to the next blank,
// so "libvpx" alone would not match the argument "libvpx-vp9 -deadline realtime ...".
constexpr VideoCodecEntry vp9Vaapi {u"VP9 (VAAPI)", u"vp9_vaapi -vf format=nv12,hwupload", &vaapiIndexVideo,
                                    HardwareInterface::Vaapi, u"libvpx-vp9"};
// VP9 has no NVENC entry, as NVENC does not encode VP9. Its hardware group therefore has two
// members where those of the other codecs have three, which the array sizes of rows 51 and 52
// reflect.
constexpr VideoCodecEntry vp9QuickSync {u"VP9 (Quick Sync)", u"vp9_qsv -preset faster", &quickSyncVideo,
                                        HardwareInterface::QuickSync, u"libvpx-vp9"};
// MP4 tags HEVC "hvc1", as the software entry does.
constexpr VideoCodecEntry hevcVaapiMp4 {hevcVaapi.label, u"hevc_vaapi -vf format=nv12,hwupload -tag:v hvc1",
                                        &vaapiVideo, HardwareInterface::Vaapi, u"libx265"};
// The label is taken from the untagged entry so that both formats show the same name. The argument
// is one literal and cannot be derived the same way, so its preset has to be kept in step with
// hevcQuickSync by hand.
constexpr VideoCodecEntry hevcQuickSyncMp4 {hevcQuickSync.label, u"hevc_qsv -preset faster -tag:v hvc1",
                                            &quickSyncVideo, HardwareInterface::QuickSync, u"libx265"};
// "-tag:v hvc1" changes only the code that the container records for the stream; encoder, preset
// and options are those of hevcNvenc.
constexpr VideoCodecEntry hevcNvencMp4 {hevcNvenc.label, u"hevc_nvenc -preset p4 -tag:v hvc1", &nvencVideo,
                                        HardwareInterface::Nvenc, u"libx265"};

// 0 "3GP2"
constexpr std::array<VideoCodecEntry, 3> row0Video {{
    {u"MPEG4", u"mpeg4", &mobileVideo},
    {u"XviD", u"libxvid", &mobileVideo},
    videoStreamCopy,
}};
// "libfaac" names an external encoder library, whereas the later formats use "aac", the encoder
// built into ffmpeg. The two are different arguments under the same label, so the label alone does
// not identify the encoder.
constexpr std::array<AudioCodecEntry, 2> row0Audio {{
    {u"AAC", u"libfaac", &mobileAacAudio},
    audioStreamCopy,
}};
// 1 "3GP"
constexpr std::array<VideoCodecEntry, 3> row1Video {{
    {u"H263", u"h263", &mobileH263Video},
    {u"MPEG4", u"mpeg4", &mobileVideo},
    videoStreamCopy,
}};
// Positions follow this order: AMR NB is 1, AMR WB 2, AAC 3 and the copy entry 4, with 0 left for
// "Default". Each AMR variant points to an option set of its own.
constexpr std::array<AudioCodecEntry, 4> row1Audio {{
    {u"AMR NB", u"libamr_nb", &amrNbAudio},
    {u"AMR WB", u"libamr_wb", &amrWbAudio},
    {u"AAC", u"libfaac", &mobileAacAudio},
    audioStreamCopy,
}};
// 2 "AC3"
constexpr std::array<AudioCodecEntry, 2> row2Audio {{
    {u"AC3", u"ac3", &ac3Audio},
    audioStreamCopy,
}};
// 3 "AAC (ADTS)"
constexpr std::array<AudioCodecEntry, 2> row3Audio {{
    {u"AAC", u"libfaac", &aacAudio},
    audioStreamCopy,
}};
// 4 "AIFF (Audio IFF)"
constexpr std::array<AudioCodecEntry, 8> row4Audio {{
    {u"PCM Signed 16 Bit Big-Endian", u"pcm_s16be", &pcmAudio},
    {u"PCM Signed 8 Bit", u"pcm_s8", &pcmAudio},
    {u"PCM Signed 16 Bit Little-Endian", u"pcm_s16le", &pcmAudio},
    {u"PCM Signed 24 Bit Big-Endian", u"pcm_s24be", &pcmAudio},
    {u"PCM Signed 24 Bit Little-Endian", u"pcm_s24le", &pcmAudio},
    {u"PCM Signed 32 Bit Big-Endian", u"pcm_s32be", &pcmAudio},
    {u"PCM Signed 32 Bit Little-Endian", u"pcm_s32le", &pcmAudio},
    audioStreamCopy,
}};
// 5 "AMR (3GPP AMR)"
constexpr std::array<AudioCodecEntry, 3> row5Audio {{
    {u"AMR NB", u"libamr_nb", &amrNbAudio},
    {u"AMR WB", u"libamr_wb", &amrWbAudio},
    audioStreamCopy,
}};
// 6 "ASF"
constexpr std::array<VideoCodecEntry, 3> row6Video {{
    {u"MS MPEG4 V2", u"msmpeg4v2", &fullVideo800},
    {u"MS MPEG4", u"msmpeg4", &fullVideo800},
    videoStreamCopy,
}};
constexpr std::array<AudioCodecEntry, 3> row6Audio {{
    {u"WMA V2", u"wmav2", &wmaAudio},
    {u"WMA V1", u"wmav1", &wmaAudio},
    audioStreamCopy,
}};
// 7 "AU (SUN AU)"
constexpr std::array<AudioCodecEntry, 4> row7Audio {{
    {u"PCM ALAW", u"pcm_alaw", &pcmAudio},
    {u"PCM MULAW", u"pcm_mulaw", &pcmAudio},
    {u"PCM Signed 16 Bit Big-Endian", u"pcm_s16be", &pcmAudio},
    audioStreamCopy,
}};
// 8 "AVI"
constexpr std::array<VideoCodecEntry, 22> row8Video {{
    {u"MPEG4", u"mpeg4 -vtag XVID", &fullVideo800},
    {u"XviD", u"libxvid", &fullVideo800},
    {u"MS MPEG4", u"msmpeg4", &fullVideo800},
    {u"MS MPEG4 V2", u"msmpeg4v2", &fullVideo800},
    {u"H261", u"h261", &h261Video},
    {u"H263", u"h263", &h263Video},
    {u"H263+", u"h263p", &fullVideo},
    {u"H264", u"libx264", &fullVideo1400},
    {u"Theora", u"libtheora", &fullVideo},
    {u"DV Video", u"dvvideo", &dvVideo},
    {u"SVQ1 Sorenson Video", u"svq1", &fullVideo800},
    {u"WMV1", u"wmv1", &fullVideo800},
    {u"WMV2", u"wmv2", &fullVideo800},
    {u"MJPEG", u"mjpeg", &fullVideo},
    {u"FLV", u"flv", &fullVideo},
    {u"MPEG1 Video", u"mpeg1video", &fullVideo},
    {u"MPEG2 Video", u"mpeg2video", &fullVideo},
    {u"FFV1", u"ffv1", &fullVideo800},
    {u"FFV HUFF", u"ffvhuff", &fullVideo800},
    {u"ZMBV", u"zmbv", &fullVideo800},
    {u"HuffYUV", u"huffyuv", &fullVideo800},
    videoStreamCopy,
}};
// Entries with the same options pointer share one set of values: the PCM and ADPCM codecs here all
// use pcmAudio, and MP3 and MP2 both use mpegAudio. Editing a set to suit one codec alters the
// others as well.
constexpr std::array<AudioCodecEntry, 11> row8Audio {{
    {u"MP3", u"libmp3lame", &mpegAudio},
    {u"AC3", u"ac3", &ac3Audio},
    {u"MP2", u"mp2", &mpegAudio},
    {u"VORBIS", u"vorbis", &vorbisAudio},
    {u"PCM Signed 16 Bit Little-Endian", u"pcm_s16le", &pcmAudio},
    {u"PCM Unsigned 8 Bit", u"pcm_u8", &pcmAudio},
    {u"ADPCM MS", u"adpcm_ms", &pcmAudio},
    {u"ADPCM IMA WAV", u"adpcm_ima_wav", &pcmAudio},
    {u"WMA V2", u"wmav2", &wmaAudio},
    {u"WMA V1", u"wmav1", &wmaAudio},
    audioStreamCopy,
}};
// 9 "DV (DV Video)"
constexpr std::array<VideoCodecEntry, 3> row9Video {{
    {u"DV Video NTSC", u"dvvideo -target ntsc-dv ", &dvTargetVideo},
    {u"DV Video PAL", u"dvvideo -target pal-dv ", &dvTargetVideo},
    videoStreamCopy,
}};
// 10 "DVD (MPEG2 PS DVD VOB)"
constexpr std::array<VideoCodecEntry, 3> row10Video {{
    {u"MPEG2 Video NTSC", u"mpeg2video -target ntsc-dvd ", &discTargetVideo},
    {u"MPEG2 Video PAL", u"mpeg2video -target pal-dvd ", &discTargetVideo},
    videoStreamCopy,
}};
constexpr std::array<AudioCodecEntry, 3> row10Audio {{
    {u"AC3", u"ac3", &ac3Audio},
    {u"MP2", u"mp2", &mpegAudio},
    audioStreamCopy,
}};
// 11 "FFM"
constexpr std::array<VideoCodecEntry, 2> row11Video {{
    {u"MPEG1 Video", u"mpeg1video", &fullVideo},
    videoStreamCopy,
}};
constexpr std::array<AudioCodecEntry, 2> row11Audio {{
    {u"MP2", u"mp2", &mpegAudio},
    audioStreamCopy,
}};
// 12 "FLAC"
constexpr std::array<AudioCodecEntry, 2> row12Audio {{
    {u"FLAC", u"flac", &flacAudio},
    audioStreamCopy,
}};
// 13 "FLV"
constexpr std::array<VideoCodecEntry, 2> row13Video {{
    {u"FLV", u"flv", &fullVideo},
    videoStreamCopy,
}};
// MP3 and PCM use the flash option sets here instead of the mpegAudio and pcmAudio sets of other
// containers, because FLV accepts only a few sample rates. Reusing an entry from another row would
// bring the wider set with it.
constexpr std::array<AudioCodecEntry, 5> row13Audio {{
    {u"MP3", u"libmp3lame", &flashMp3Audio},
    {u"PCM Signed 16 Bit Big-Endian", u"pcm_s16be", &flashPcmAudio},
    {u"PCM Signed 16 Bit Little-Endian", u"pcm_s16le", &flashPcmAudio},
    {u"ADPCM SWF", u"adpcm_swf", &flashPcmAudio},
    audioStreamCopy,
}};
// 14 "GIF"
constexpr std::array<VideoCodecEntry, 1> row14Video {{
    {u"GIF", u"", &gifVideo},
}};
// 15 "MMF"
constexpr std::array<AudioCodecEntry, 4> row15Audio {{
    {u"ADPCM YAMAHA", u"adpcm_yamaha", &mmfAudio},
    {u"PCM Signed 16 Bit Big-Endian", u"pcm_s16be", &mmfAudio},
    {u"PCM Signed 16 Bit Little-Endian", u"pcm_s16le", &mmfAudio},
    audioStreamCopy,
}};
// 16 "MOV"
constexpr std::array<VideoCodecEntry, 7> row16Video {{
    {u"Quicktime MPEG4", u"mpeg4", &fullVideo800},
    {u"Quicktime H263", u"h263", &h263Video},
    {u"Quicktime H264", u"libx264", &fullVideo1400},
    {u"Quicktime SVQ1 Sorenson Video", u"svq1", &fullVideo800},
    {u"Quicktime XviD", u"libxvid", &fullVideo800},
    {u"MJPEG", u"mjpeg", &fullVideo},
    videoStreamCopy,
}};
constexpr std::array<AudioCodecEntry, 8> row16Audio {{
    {u"AAC", u"libfaac", &aacAudio},
    {u"MP3", u"libmp3lame", &mpegAudio},
    {u"AMR NB", u"libamr_nb", &amrNbAudio},
    {u"PCM ALAW", u"pcm_alaw", &pcmAudio},
    {u"PCM MULAW", u"pcm_mulaw", &pcmAudio},
    {u"PCM Signed 16 Bit Big-Endian", u"pcm_s16be", &pcmAudio},
    {u"PCM Signed 16 Bit Little-Endian", u"pcm_s16le", &pcmAudio},
    audioStreamCopy,
}};
// 17 "MP2 (MPEG Audio Layer 2)"
constexpr std::array<AudioCodecEntry, 2> row17Audio {{
    {u"MP2", u"mp2", &mpegAudio},
    audioStreamCopy,
}};
// 18 "MP3 (MPEG Audio Layer 3)"
constexpr std::array<AudioCodecEntry, 3> row18Audio {{
    {u"MP3", u"libmp3lame", &mpegAudio},
    audioStreamCopy,
    // Variable bitrate at LAME's best quality: a quality, not a bitrate, so no bitrate goes
    // with it. After the copy entry, so that stored positions keep their codecs.
    {u"MP3 VBR V0", u"libmp3lame -q:a 0", &losslessAudio},
}};
// 19 "MP4"
constexpr std::array<VideoCodecEntry, 8> row19Video {{
    {u"MPEG4", u"mpeg4", &fullVideo800},
    {u"H263", u"h263", &h263Video},
    {u"H264", u"libx264", &fullVideo1400},
    {u"XviD", u"libxvid", &fullVideo800},
    videoStreamCopy,
    h264Vaapi,
    h264QuickSync,
    h264Nvenc,
}};
// The copy entry is last here, at position 7, while in the video list of this format it sits at
// position 5 with the hardware encoders behind it. Code that looks for stream copy cannot assume
// that it is the last entry.
constexpr std::array<AudioCodecEntry, 7> row19Audio {{
    {u"AAC", u"libfaac", &aacAudio},
    {u"AMR NB", u"libamr_nb", &amrNbAudio},
    {u"AMR WB", u"libamr_wb", &amrWbAudio},
    {u"MP3", u"libmp3lame", &mpegAudio},
    {u"PCM ALAW", u"pcm_alaw", &pcmAudio},
    {u"PCM Signed 16 Bit Big-Endian", u"pcm_s16be", &pcmAudio},
    audioStreamCopy,
}};
// 20 "MPEG1 (MPEG1 System)"
constexpr std::array<VideoCodecEntry, 2> row20Video {{
    {u"MPEG1 Video", u"mpeg1video", &fullVideo},
    videoStreamCopy,
}};
constexpr std::array<AudioCodecEntry, 3> row20Audio {{
    {u"MP2", u"mp2", &mpegAudio},
    {u"MP3", u"libmp3lame", &mpegAudio},
    audioStreamCopy,
}};
// 21 "MPEG2 PS (Program Stream)"
constexpr std::array<VideoCodecEntry, 2> row21Video {{
    {u"MPEG2 Video", u"mpeg2video", &fullVideo},
    videoStreamCopy,
}};
constexpr std::array<AudioCodecEntry, 4> row21Audio {{
    {u"AC3", u"ac3", &ac3Audio},
    {u"MP2", u"mp2", &mpegAudio},
    {u"MP3", u"libmp3lame", &mpegAudio},
    audioStreamCopy,
}};
// 22 "MPEG2 TS (Transport Stream)"
constexpr std::array<VideoCodecEntry, 2> row22Video {{
    {u"MPEG2 Video", u"mpeg2video", &fullVideo},
    videoStreamCopy,
}};
constexpr std::array<AudioCodecEntry, 4> row22Audio {{
    {u"MP2", u"mp2", &ac3Audio},
    {u"AC3", u"ac3", &mpegAudio},
    {u"MP3", u"libmp3lame", &mpegAudio},
    audioStreamCopy,
}};
// 23 "NUT"
constexpr std::array<VideoCodecEntry, 21> row23Video {{
    {u"MPEG4", u"mpeg4", &fullVideo800},
    {u"XviD", u"libxvid", &fullVideo800},
    {u"MS MPEG4", u"msmpeg4", &fullVideo800},
    {u"MS MPEG4 V2", u"msmpeg4v2", &fullVideo800},
    {u"H261", u"h261", &h261Video},
    {u"H263", u"h263", &h263Video},
    {u"H263+", u"h263p", &fullVideo},
    {u"Theora", u"libtheora", &fullVideo},
    {u"DV Video", u"dvvideo", &dvVideo},
    {u"SVQ1 Sorenson Video", u"svq1", &fullVideo800},
    {u"WMV1", u"wmv1", &fullVideo800},
    {u"WMV2", u"wmv2", &fullVideo800},
    {u"MJPEG", u"mjpeg", &fullVideo},
    {u"FLV", u"flv", &fullVideo},
    {u"MPEG1 Video", u"mpeg1video", &fullVideo},
    {u"MPEG2 Video", u"mpeg2video", &fullVideo},
    {u"FFV1", u"ffv1", &fullVideo800},
    {u"FFV HUFF", u"ffvhuff", &fullVideo800},
    {u"ZMBV", u"zmbv", &fullVideo800},
    {u"HuffYUV", u"huffyuv", &fullVideo800},
    videoStreamCopy,
}};
// This repeats the AVI audio list in the same order. The video lists differ: this format has no
// H264 entry, so index 7 is Theora here but H264 in AVI, and a position stored for one format
// means nothing for the other.
constexpr std::array<AudioCodecEntry, 11> row23Audio {{
    {u"MP3", u"libmp3lame", &mpegAudio},
    {u"AC3", u"ac3", &ac3Audio},
    {u"MP2", u"mp2", &mpegAudio},
    {u"VORBIS", u"vorbis", &vorbisAudio},
    {u"PCM Signed 16 Bit Little-Endian", u"pcm_s16le", &pcmAudio},
    {u"PCM Unsigned 8 Bit", u"pcm_u8", &pcmAudio},
    {u"ADPCM MS", u"adpcm_ms", &pcmAudio},
    {u"ADPCM IMA WAV", u"adpcm_ima_wav", &pcmAudio},
    {u"WMA V2", u"wmav2", &wmaAudio},
    {u"WMA V1", u"wmav1", &wmaAudio},
    audioStreamCopy,
}};
// 24 "OGG Audio"
constexpr std::array<AudioCodecEntry, 2> row24Audio {{
    {u"VORBIS", u"vorbis", &vorbisAudio},
    audioStreamCopy,
}};
// 25 "OGG Video and Audio"
constexpr std::array<VideoCodecEntry, 2> row25Video {{
    {u"Theora", u"libtheora", &fullVideo},
    videoStreamCopy,
}};
constexpr std::array<AudioCodecEntry, 2> row25Audio {{
    {u"VORBIS", u"vorbis", &vorbisAudio},
    audioStreamCopy,
}};
// 26 "PSP (MP4)"
constexpr std::array<VideoCodecEntry, 5> row26Video {{
    {u"MPEG4", u"mpeg4", &fullVideo800},
    {u"H263", u"h263", &h263Video},
    {u"H264", u"libx264", &fullVideo1400},
    {u"XviD", u"libxvid", &fullVideo800},
    videoStreamCopy,
}};
// Same entries and order as row 19. They are separate arrays, so an addition to one does not
// appear in the other.
constexpr std::array<AudioCodecEntry, 7> row26Audio {{
    {u"AAC", u"libfaac", &aacAudio},
    {u"AMR NB", u"libamr_nb", &amrNbAudio},
    {u"AMR WB", u"libamr_wb", &amrWbAudio},
    {u"MP3", u"libmp3lame", &mpegAudio},
    {u"PCM ALAW", u"pcm_alaw", &pcmAudio},
    {u"PCM Signed 16 Bit Big-Endian", u"pcm_s16be", &pcmAudio},
    audioStreamCopy,
}};
// 27 "RAW Video"
constexpr std::array<VideoCodecEntry, 2> row27Video {{
    {u"RAW Video", u"rawvideo", &fullVideo},
    videoStreamCopy,
}};
// 28 "RM"
constexpr std::array<VideoCodecEntry, 3> row28Video {{
    {u"Real Video 10", u"rv10", &fullVideo},
    {u"Real Video 20", u"rv20", &fullVideo},
    videoStreamCopy,
}};
constexpr std::array<AudioCodecEntry, 3> row28Audio {{
    {u"AC3", u"ac3", &ac3Audio},
    {u"AAC", u"libfaac", &aacAudio},
    audioStreamCopy,
}};
// 29 "SVCD (MPEG2 PS)"
constexpr std::array<VideoCodecEntry, 3> row29Video {{
    {u"MPEG2 Video NTSC", u"mpeg2video -target ntsc-svcd ", &discTargetVideo},
    {u"MPEG2 Video PAL", u"mpeg2video -target pal-svcd ", &discTargetVideo},
    videoStreamCopy,
}};
constexpr std::array<AudioCodecEntry, 2> row29Audio {{
    {u"MP2", u"mp2", &mpegAudio},
    audioStreamCopy,
}};
// 30 "SWF (Flash)"
constexpr std::array<VideoCodecEntry, 3> row30Video {{
    {u"FLV", u"flv", &fullVideo},
    {u"MJPEG", u"mjpeg", &fullVideo},
    videoStreamCopy,
}};
constexpr std::array<AudioCodecEntry, 2> row30Audio {{
    {u"MP3", u"libmp3lame", &flashMp3Audio},
    audioStreamCopy,
}};
// 31 "VCD (MPEG1 System)"
constexpr std::array<VideoCodecEntry, 3> row31Video {{
    {u"MPEG1 Video NTSC", u"mpeg1video -target ntsc-vcd ", &discTargetVideo},
    {u"MPEG1 Video PAL", u"mpeg1video -target pal-vcd ", &discTargetVideo},
    videoStreamCopy,
}};
constexpr std::array<AudioCodecEntry, 2> row31Audio {{
    {u"MP2", u"mp2", &mpegAudio},
    audioStreamCopy,
}};
// 32 "VOB (MPEG2 PS)"
constexpr std::array<VideoCodecEntry, 2> row32Video {{
    {u"MPEG2 Video", u"mpeg2video", &fullVideo},
    videoStreamCopy,
}};
constexpr std::array<AudioCodecEntry, 4> row32Audio {{
    {u"AC3", u"ac3", &ac3Audio},
    {u"MP2", u"mp2", &mpegAudio},
    {u"MP3", u"libmp3lame", &mpegAudio},
    audioStreamCopy,
}};
// 33 "VOC (Creative Voice)"
constexpr std::array<AudioCodecEntry, 5> row33Audio {{
    {u"PCM Signed 16 Bit Little-Endian", u"pcm_s16le", &pcmAudio},
    {u"PCM ALAW", u"pcm_alaw", &pcmAudio},
    {u"PCM MULAW", u"pcm_mulaw", &pcmAudio},
    {u"PCM Unsigned 8 Bit", u"pcm_u8", &pcmAudio},
    audioStreamCopy,
}};
// 34 "WAV"
constexpr std::array<AudioCodecEntry, 20> row34Audio {{
    {u"PCM Signed 16 Bit Little-Endian", u"pcm_s16le", &pcmAudio},
    {u"PCM Signed 24 Bit Little-Endian", u"pcm_s24le", &pcmAudio},
    {u"PCM Signed 32 Bit Little-Endian", u"pcm_s32le", &pcmAudio},
    {u"PCM ALAW", u"pcm_alaw", &pcmAudio},
    {u"PCM MULAW", u"pcm_mulaw", &pcmAudio},
    {u"PCM Unsigned 8 Bit", u"pcm_u8", &pcmAudio},
    {u"ADPCM MS", u"adpcm_ms", &pcmAudio},
    {u"ADPCM IMA WAV", u"adpcm_ima_wav", &pcmAudio},
    {u"ADPCM SWF", u"adpcm_swf", &pcmAudio},
    {u"ADPCM YAMAHA", u"adpcm_yamaha", &mmfAudio},
    {u"AAC", u"libfaac", &aacAudio},
    {u"AC3", u"ac3", &ac3Audio},
    {u"FLAC", u"flac", &flacAudio},
    {u"MP2", u"mp2", &mpegAudio},
    {u"MP3", u"libmp3lame", &mpegAudio},
    {u"SONICLS", u"sonicls", &pcmAudio},
    {u"VORBIS", u"vorbis", &vorbisAudio},
    {u"WMA V1", u"wmav1", &wmaAudio},
    {u"WMA V2", u"wmav2", &wmaAudio},
    audioStreamCopy,
}};
// 35 "YUV4MPEG Pipe"
// 36 "MPEG1 Video Only"
constexpr std::array<VideoCodecEntry, 2> row36Video {{
    {u"MPEG1 Video", u"mpeg1video", &fullVideo},
    videoStreamCopy,
}};
// 37 "MPEG2 Video Only"
constexpr std::array<VideoCodecEntry, 2> row37Video {{
    {u"MPEG2 Video", u"mpeg2video", &fullVideo},
    videoStreamCopy,
}};
// 38 "M4V (MPEG4 Video Only)"
constexpr std::array<VideoCodecEntry, 2> row38Video {{
    {u"MPEG4", u"mpeg4", &fullVideo800},
    videoStreamCopy,
}};
// 39 "H261"
constexpr std::array<VideoCodecEntry, 2> row39Video {{
    {u"H261", u"h261", &h261Video},
    videoStreamCopy,
}};
// 40 "H263"
constexpr std::array<VideoCodecEntry, 2> row40Video {{
    {u"H263", u"h263", &h263Video},
    videoStreamCopy,
}};
// 41 "MJPEG video"
constexpr std::array<VideoCodecEntry, 2> row41Video {{
    {u"MJPEG", u"mjpeg", &fullVideo},
    videoStreamCopy,
}};
// 42 "MPJPEG (Mime multipart JPEG)"
constexpr std::array<VideoCodecEntry, 2> row42Video {{
    {u"MJPEG", u"mjpeg", &fullVideo},
    videoStreamCopy,
}};
// 43 "U16BE (PCM UNSIGNED 16 BIT BIG ENDIAN)"
constexpr std::array<AudioCodecEntry, 2> row43Audio {{
    {u"PCM Unsigned 16 Bit Big-Endian", u"pcm_u16be", &pcmAudio},
    audioStreamCopy,
}};
// 44 "U16LE (PCM UNSIGNED 16 BIT LITTLE ENDIAN)"
constexpr std::array<AudioCodecEntry, 2> row44Audio {{
    {u"PCM Unsigned 16 Bit Little-Endian", u"pcm_u16le", &pcmAudio},
    audioStreamCopy,
}};
// 45 "U8 (PCM UNSIGNED 8 BIT)"
constexpr std::array<AudioCodecEntry, 2> row45Audio {{
    {u"PCM Unsigned 8 Bit", u"pcm_u8", &pcmAudio},
    audioStreamCopy,
}};
// 46 "S16BE (PCM SIGNED 16 BIT BIG ENDIAN)"
constexpr std::array<AudioCodecEntry, 2> row46Audio {{
    {u"PCM Signed 16 Bit Big-Endian", u"pcm_s16be", &pcmAudio},
    audioStreamCopy,
}};
// 47 "S16LE (PCM SIGNED 16 BIT LITTLE ENDIAN)"
constexpr std::array<AudioCodecEntry, 2> row47Audio {{
    {u"PCM Signed 16 Bit Little-Endian", u"pcm_s16le", &pcmAudio},
    audioStreamCopy,
}};
// 48 "S8 (PCM SIGNED 8 BIT)"
constexpr std::array<AudioCodecEntry, 2> row48Audio {{
    {u"PCM Signed 8 Bit", u"pcm_s8", &pcmAudio},
    audioStreamCopy,
}};
// 49 "MULAW (PCM MU LAW)"
constexpr std::array<AudioCodecEntry, 2> row49Audio {{
    {u"PCM MULAW", u"pcm_mulaw", &pcmAudio},
    audioStreamCopy,
}};
// 50 "ALAW (PCM A LAW)"
constexpr std::array<AudioCodecEntry, 2> row50Audio {{
    {u"ALAW (PCM A LAW)", u"pcm_alaw", &pcmAudio},
    audioStreamCopy,
}};

// Today's encoders, at speeds that convert a 1080p clip in reasonable time on a laptop.
constexpr VideoCodecEntry h264 {u"H.264", u"libx264 -preset faster", &h264Video};
// Row 53 takes this entry's label and options but writes its own argument to add the MP4 tag. A
// changed preset has to be repeated there, while a changed label or options pointer follows by
// itself.
constexpr VideoCodecEntry hevc {u"H.265/HEVC", u"libx265 -preset faster", &hevcVideo};
// SVT-AV1 presets are numbers, and a higher one is faster at the cost of compression. The first
// word of the argument must stay "libsvtav1", since the AV1 hardware entries name it as their
// fallback.
constexpr VideoCodecEntry av1 {u"AV1", u"libsvtav1 -preset 10", &av1Video};
// libvpx is slow at its defaults. The realtime deadline with "-cpu-used 6" trades compression for
// speed, and "-row-mt 1" lets several threads work on the rows of a tile.
constexpr VideoCodecEntry vp9 {u"VP9", u"libvpx-vp9 -deadline realtime -cpu-used 6 -row-mt 1", &vp9Video};
// Uses ffmpeg's built-in encoder, so unlike the "libfaac" entries it needs no external library in
// the ffmpeg build.
constexpr AudioCodecEntry aac {u"AAC", u"aac", &aacAudio160};
constexpr AudioCodecEntry opus {u"Opus", u"libopus", &opusAudio128};
// Points to losslessAudio, the set also used for ALAC and for MP3 VBR, whereas the FLAC entries of
// rows 12 and 34 point to flacAudio. The argument is the same, but the values offered with it come
// from a different set.
constexpr AudioCodecEntry flac {u"FLAC", u"flac", &losslessAudio};

// 51 "MKV (Matroska Video)"
constexpr std::array<VideoCodecEntry, 16> row51Video {{
    h264, hevc, av1, vp9, videoStreamCopy,
    h264Vaapi, h264QuickSync, h264Nvenc,
    hevcVaapi, hevcQuickSync, hevcNvenc,
    av1Vaapi, av1QuickSync, av1Nvenc,
    vp9Vaapi, vp9QuickSync,
}};
// AC3 and MP3 are written out here because their option sets differ from those of the older rows:
// ac3Audio384 and mp3Audio192 in place of ac3Audio and mpegAudio.
constexpr std::array<AudioCodecEntry, 6> row51Audio {{
    aac,
    opus,
    flac,
    {u"AC3", u"ac3", &ac3Audio384},
    {u"MP3", u"libmp3lame", &mp3Audio192},
    audioStreamCopy,
}};
// 52 "WebM"
constexpr std::array<VideoCodecEntry, 7> row52Video {{
    vp9, av1,
    vp9Vaapi, vp9QuickSync,
    av1Vaapi, av1QuickSync, av1Nvenc,
}};
// WebM allows only Opus and Vorbis audio, and neither list of this format offers stream copy,
// since a copied stream could be in a codec the container refuses. "libvorbis" is the external
// library; the "vorbis" of older rows is ffmpeg's own encoder.
constexpr std::array<AudioCodecEntry, 2> row52Audio {{opus, {u"Vorbis", u"libvorbis", &vorbisAudio160}}};
// 53 "MP4 H.265/HEVC": tagged "hvc1", which common players require of HEVC in MP4.
constexpr std::array<VideoCodecEntry, 4> row53Video {{
    {hevc.label, u"libx265 -preset faster -tag:v hvc1", hevc.options},
    hevcVaapiMp4, hevcQuickSyncMp4, hevcNvencMp4,
}};
// 54 "MP4 AV1"
constexpr std::array<VideoCodecEntry, 4> row54Video {{av1, av1Vaapi, av1QuickSync, av1Nvenc}};
// 60 "MP4 H.264"
constexpr std::array<VideoCodecEntry, 1> row60Video {{h264}};
// 53, 54 and 60
constexpr std::array<AudioCodecEntry, 2> mp4Audio {{aac, audioStreamCopy}};
// 55 "M4A (MPEG-4 Audio)"
constexpr std::array<AudioCodecEntry, 3> row55Audio {{
    aac,
    {u"ALAC", u"alac", &losslessAudio},
    audioStreamCopy,
}};
// 56 "Opus"
constexpr std::array<AudioCodecEntry, 1> row56Audio {{opus}};
// 57 "MKA (Matroska Audio)"
constexpr std::array<AudioCodecEntry, 4> row57Audio {{flac, opus, aac, audioStreamCopy}};
// 58 "MKV, no re-encoding" and 59 "Audio only, no re-encoding" copy by their format
// argument and offer no codec.

} // namespace

// Rows are matched to formats by order alone, so a row left out shifts all later ones. If too few
// rows are given, the rest are silently empty and still pass the checks below; too many do not
// compile. An empty pair of braces is an empty span, a format without codecs of that kind. The
// spans own nothing and stay valid because the arrays have static storage. The header's extern
// declaration gives this constant external linkage, which constexpr alone would not.
constexpr std::array<FormatProfile, outputFormatCount> formatProfiles {{
    {row0Video, row0Audio},
    {row1Video, row1Audio},
    {{}, row2Audio},
    {{}, row3Audio},
    {{}, row4Audio},
    {{}, row5Audio},
    {row6Video, row6Audio},
    {{}, row7Audio},
    {row8Video, row8Audio},
    {row9Video, {}},
    {row10Video, row10Audio},
    {row11Video, row11Audio},
    {{}, row12Audio},
    {row13Video, row13Audio},
    {row14Video, {}},
    {{}, row15Audio},
    {row16Video, row16Audio},
    {{}, row17Audio},
    {{}, row18Audio},
    {row19Video, row19Audio},
    {row20Video, row20Audio},
    {row21Video, row21Audio},
    {row22Video, row22Audio},
    {row23Video, row23Audio},
    {{}, row24Audio},
    {row25Video, row25Audio},
    {row26Video, row26Audio},
    {row27Video, {}},
    {row28Video, row28Audio},
    {row29Video, row29Audio},
    {row30Video, row30Audio},
    {row31Video, row31Audio},
    {row32Video, row32Audio},
    {{}, row33Audio},
    {{}, row34Audio},
    {{}, {}},
    {row36Video, {}},
    {row37Video, {}},
    {row38Video, {}},
    {row39Video, {}},
    {row40Video, {}},
    {row41Video, {}},
    {row42Video, {}},
    {{}, row43Audio},
    {{}, row44Audio},
    {{}, row45Audio},
    {{}, row46Audio},
    {{}, row47Audio},
    {{}, row48Audio},
    {{}, row49Audio},
    {{}, row50Audio},
    {row51Video, row51Audio},
    {row52Video, row52Audio},
    {row53Video, mp4Audio},
    {row54Video, mp4Audio},
    {{}, row55Audio},
    {{}, row56Audio},
    {{}, row57Audio},
    {{}, {}},
    {{}, {}},
    {row60Video, mp4Audio},
}};

namespace {

// Tells whether an argument begins with a given encoder name as a whole word. It is what connects
// a hardware entry's fallback name to a software entry whose argument may carry further options.
constexpr bool startsWithWord(QStringView text, QStringView word)
{
    // The length tests come first and keep the index within the text: text[word.size()] is read
    // only when the text is longer than the word. For the word "h263", the text "h263p" is refused
    // because 'p' follows, "h263" is accepted for its equal length, and "h263 -x" passes on to the
    // comparison.
    if (text.size() < word.size() || (text.size() > word.size() && text[word.size()] != u' '))
        return false;
    // The comparison is exact, case included. The bound is the word's length, which the test above
    // has shown to be no more than the text's.
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (text[i] != word[i])
            return false;
    }
    return true;
}

// A hardware entry converts again with its software encoder, which the format offers earlier.
constexpr bool hasSoftwareSibling(std::span<const VideoCodecEntry> entries, std::size_t index)
{
    // A software entry passes only if it names no fallback. This catches an entry that was given a
    // software encoder but whose interface was left at None.
    if (entries[index].hardware == HardwareInterface::None)
        return entries[index].softwareEncoder.isEmpty();
    // Only entries before this one count. In row 51, hevcQuickSync at index 9 needs "libx265" and
    // finds it at index 1. A hardware entry at index 0 has nothing before it, so the loop does not
    // run and the row is rejected.
    for (std::size_t i = 0; i < index; ++i) {
        // The interface test keeps one hardware entry from standing in as the fallback of another:
        // the sibling has to be a software encoder whose argument starts with the wanted name.
        if (entries[i].hardware == HardwareInterface::None && startsWithWord(entries[i].argument, entries[index].softwareEncoder))
            return true;
    }
    return false;
}

// Audio entries have no interface or fallback, so there is nothing to test. The overload exists
// for isWellFormed(), which calls the same name for both kinds of entry.
constexpr bool hasSoftwareSibling(std::span<const AudioCodecEntry>, std::size_t)
{
    return true;
}

// Checks one list and stops at the first entry that breaks a rule. Entry is deduced from the span,
// so a profile's spans can be passed directly while a plain std::array would not match. Both
// overloads of hasSoftwareSibling() have to be declared above this template, as one added below it
// in the unnamed namespace would not be found.
template <typename Entry>
constexpr bool isWellFormed(std::span<const Entry> entries)
{
    // Exactly maxProfileEntries, 24, is still accepted. The longest list at present is the AVI
    // video list with 22 entries, which leaves room for two more.
    if (entries.size() > maxProfileEntries)
        return false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Only the label and the fallback are examined. An empty argument passes, as the header
        // permits it.
        if (entries[i].label.isEmpty() || !hasSoftwareSibling(entries, i))
            return false;
    }
    // An empty list arrives here without entering the loop and counts as well formed, which
    // formats with only video, only audio or no codecs at all rely on.
    return true;
}

// Has to stay below formatProfiles and be constexpr, as the static_assert evaluates it over the
// finished table.
constexpr bool allProfilesWellFormed()
{
    // Video and audio are checked separately, so the limit on entries applies to each list and not
    // to their sum.
    for (const FormatProfile &profile : formatProfiles) {
        if (!isWellFormed(profile.videoEntries) || !isWellFormed(profile.audioEntries))
            return false;
    }
    return true;
}
// Costs nothing at run time. The assertion has no message and does not say which row failed, so
// after a failed build look first at the entries changed last: the list's length, an empty label,
// or a hardware entry placed before its software encoder.
static_assert(allProfilesWellFormed());

} // namespace
