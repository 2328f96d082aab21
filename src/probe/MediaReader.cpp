/*
 * Opens one media file with libav and describes it as a MediaRecord. readMedia opens the bytes,
 * probes for the demuxer, refuses unwanted ones and only then opens the format and reads its
 * streams; a step that stops it returns a failed record with the reason. The helpers above it turn
 * libav's structures into the record's plain values. Last, the format's dump is caught from the
 * log by pointing capturedLog at a buffer for that one call.
 */
#include "probe/MediaReader.h"

#include "probe/RefusedDemuxers.h"

#include <QFile>

#include <cstdarg>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/pixdesc.h>
}

namespace {

// What libav logs while the format is dumped is the dump; anything else is dropped.
QByteArray *capturedLog = nullptr;

void captureLog(void *context, int level, const char *format, va_list arguments)
{
    // libav's levels grow as messages matter less, so this drops verbose and debug output even
    // during a dump.
    if (!capturedLog || level > AV_LOG_INFO)
        return;
    // Kept between calls because libav logs a line in pieces: it tells whether the next piece
    // begins a new line.
    static int printPrefix = 1;
    va_list again;
    // A va_list can be walked only once, and a long line is formatted twice.
    va_copy(again, arguments);
    char line[1024];
    const int length = av_log_format_line2(context, level, format, again, line, sizeof line, &printPrefix);
    va_end(again);
    if (length < 0)
        return;
    // The length is that of the whole text without its final null, even if cut: 1023 still fits in
    // the buffer, 1024 needs the second pass.
    if (length < int(sizeof line)) {
        capturedLog->append(line, length);
        return;
    }
    QByteArray longLine(length + 1, Qt::Uninitialized);
    av_log_format_line2(context, level, format, arguments, longLine.data(), int(longLine.size()), &printPrefix);
    capturedLog->append(longLine.constData(), length);
}

QString libavText(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

QString errorText(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] {};
    av_strerror(error, text, sizeof text);
    return QString::fromUtf8(text);
}

MediaTags tagsOf(const AVDictionary *dictionary)
{
    MediaTags tags;
    const AVDictionaryEntry *entry = nullptr;
    // Handing back the entry found last makes the search go on after it.
    while ((entry = av_dict_get(dictionary, "", entry, AV_DICT_IGNORE_SUFFIX)))
        tags.append({QString::fromUtf8(entry->key), QString::fromUtf8(entry->value)});
    return tags;
}

QString tagValue(const AVDictionary *dictionary, const char *key)
{
    // Without flags the key matches in any case, so a "TITLE" tag answers for "title".
    const AVDictionaryEntry *entry = av_dict_get(dictionary, key, nullptr, 0);
    return entry ? QString::fromUtf8(entry->value) : QString();
}

MediaKind kindOf(AVMediaType type)
{
    switch (type) {
    case AVMEDIA_TYPE_VIDEO:
        return MediaKind::Video;
    case AVMEDIA_TYPE_AUDIO:
        return MediaKind::Audio;
    case AVMEDIA_TYPE_SUBTITLE:
        return MediaKind::Subtitle;
    case AVMEDIA_TYPE_ATTACHMENT:
        return MediaKind::Attachment;
    // Unknown types end up here too, so that every stream has a kind.
    default:
        return MediaKind::Data;
    }
}

MediaStream streamOf(const AVStream &stream)
{
    const AVCodecParameters &codec = *stream.codecpar;
    MediaStream read;
    read.kind = kindOf(codec.codec_type);
    read.codec = libavText(avcodec_get_name(codec.codec_id));
    read.profile = libavText(avcodec_profile_name(codec.codec_id, codec.profile));
    read.bitRate = codec.bit_rate;
    if (read.kind == MediaKind::Video) {
        read.width = codec.width;
        read.height = codec.height;
        read.pixelFormat = libavText(av_get_pix_fmt_name(AVPixelFormat(codec.format)));
        // A rate that is not known has a zero and is left out; others stay exact fractions, such
        // as 30000/1001.
        if (stream.avg_frame_rate.num != 0 && stream.avg_frame_rate.den != 0)
            read.frameRate = QStringLiteral("%1/%2").arg(stream.avg_frame_rate.num).arg(stream.avg_frame_rate.den);
    } else if (read.kind == MediaKind::Audio) {
        read.channels = codec.ch_layout.nb_channels;
        read.sampleRate = codec.sample_rate;
        // With an unspecified order only the number of channels is known, and there is no layout
        // to name.
        if (codec.ch_layout.order != AV_CHANNEL_ORDER_UNSPEC) {
            char layout[128] {};
            if (av_channel_layout_describe(&codec.ch_layout, layout, sizeof layout) > 0)
                read.channelLayout = QString::fromUtf8(layout);
        }
    }
    read.language = tagValue(stream.metadata, "language");
    read.title = tagValue(stream.metadata, "title");
    read.isDefault = (stream.disposition & AV_DISPOSITION_DEFAULT) != 0;
    read.attachedPicture = (stream.disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
    read.tags = tagsOf(stream.metadata);
    return read;
}

MediaChapter chapterOf(const AVChapter &chapter)
{
    // Both ends become microseconds: a start of 1500 in a time base of 1/1000 gives 1500000.
    return {av_rescale_q(chapter.start, chapter.time_base, AV_TIME_BASE_Q),
            av_rescale_q(chapter.end, chapter.time_base, AV_TIME_BASE_Q), tagValue(chapter.metadata, "title"),
            tagsOf(chapter.metadata)};
}

struct InputCloser
{
    void operator()(AVIOContext *input) const { avio_closep(&input); }
};

struct FormatCloser
{
    void operator()(AVFormatContext *format) const { avformat_close_input(&format); }
};

// Only plain files: no other protocol, and none that a file could name.
AVDictionary *onlyFilesOptions()
{
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    return options;
}

// An image name with these would be read as a numbered ("%03d") or matched ("*", "?",
// "[", "{") sequence of files.
bool namesImageSequence(const AVInputFormat &demuxer, const QByteArray &name)
{
    // image2pipe shares the prefix but reads its images from one stream, so patterns in the name
    // do not matter to it.
    if (!QByteArrayView(demuxer.name).startsWith("image2") || QByteArrayView(demuxer.name).startsWith("image2pipe"))
        return false;
    // Looks at the last part of the path: "/a/shot%03d.png" is tested as "shot%03d.png". Without a
    // slash lastIndexOf gives -1, and the whole name is taken.
    const QByteArrayView fileName = QByteArrayView(name).sliced(name.lastIndexOf('/') + 1);
    for (const char patternCharacter : {'%', '*', '?', '[', '{'})
        if (fileName.contains(patternCharacter))
            return true;
    return false;
}

} // namespace

MediaRecord readMedia(const QString &path)
{
    // The callback holds for the whole process, so from here on libav's other messages go to
    // captureLog and are dropped.
    av_log_set_callback(captureLog);
    const QByteArray name = QFile::encodeName(path);
    // "file:" in front, so that a name such as "concat:a|b" is a file's name and no protocol.
    const QByteArray address = "file:" + name;

    AVIOContext *openedInput = nullptr;
    AVDictionary *inputOptions = onlyFilesOptions();
    int error = avio_open2(&openedInput, address.constData(), AVIO_FLAG_READ, nullptr, &inputOptions);
    // Options that were not used are left in the dictionary, so it is freed whether or not the
    // opening worked.
    av_dict_free(&inputOptions);
    if (error < 0)
        return failedRecord(path, Examination::NotMedia, errorText(error));
    // Declared before format, hence destroyed after it: the format context reads through this
    // input until it is closed.
    std::unique_ptr<AVIOContext, InputCloser> input(openedInput);

    // The demuxer is chosen first and refused before it reads anything.
    const AVInputFormat *demuxer = nullptr;
    // Probing rewinds what it read, so the demuxer later starts at the beginning of the file.
    error = av_probe_input_buffer2(input.get(), &demuxer, name.constData(), nullptr, 0, 0);
    if (error < 0 || !demuxer)
        return failedRecord(path, Examination::NotMedia, errorText(error));
    if (const QString refusal = demuxerRefusal(demuxer->name); !refusal.isEmpty())
        return failedRecord(path, Examination::Refused, refusal);
    if (namesImageSequence(*demuxer, name))
        return failedRecord(path, Examination::Refused,
                            QStringLiteral("The file's name would be read as a sequence of other images; only "
                                           "media files are read."));

    AVFormatContext *openedFormat = avformat_alloc_context();
    if (!openedFormat)
        return failedRecord(path, Examination::Failed, errorText(AVERROR(ENOMEM)));
    // A context given its own input does not close it; that stays with the unique_ptr.
    openedFormat->pb = input.get();
    AVDictionary *formatOptions = onlyFilesOptions();
    // Holds the opening to the demuxer that has just passed the checks.
    av_dict_set(&formatOptions, "format_whitelist", demuxer->name, 0);
    error = avformat_open_input(&openedFormat, name.constData(), demuxer, &formatOptions);
    av_dict_free(&formatOptions);
    // On failure avformat_open_input has already freed the context, so it is handed to its owner
    // only below.
    if (error < 0)
        return failedRecord(path, Examination::NotMedia, errorText(error));
    std::unique_ptr<AVFormatContext, FormatCloser> format(openedFormat);
    // As ffmpeg does: a file whose streams are not all described is still described.
    error = avformat_find_stream_info(format.get(), nullptr);
    if (error < 0 && format->nb_streams == 0)
        return failedRecord(path, Examination::NotMedia, errorText(error));

    MediaRecord record;
    record.path = path;
    record.examination = Examination::Examined;
    // A duration that libav does not know leaves the record's field at its default.
    if (format->duration != AV_NOPTS_VALUE)
        record.durationMicroseconds = format->duration;
    record.container = QString::fromUtf8(format->iformat->name);
    record.containerName = libavText(format->iformat->long_name);
    record.bitRate = format->bit_rate;
    // Kept in libav's order, so a stream's place in the list is its index in the file.
    for (unsigned int index = 0; index < format->nb_streams; ++index)
        record.streams.append(streamOf(*format->streams[index]));
    for (unsigned int index = 0; index < format->nb_chapters; ++index)
        record.chapters.append(chapterOf(*format->chapters[index]));
    record.tags = tagsOf(format->metadata);

    QByteArray dump;
    // Set for this call alone: dump is a local buffer, and the pointer must not outlive it.
    capturedLog = &dump;
    av_dump_format(format.get(), 0, name.constData(), 0);
    capturedLog = nullptr;
    record.dump = QString::fromUtf8(dump);
    return record;
}
