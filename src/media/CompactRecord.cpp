/*
 * Rebuilds a media record so that its texts no longer share memory with the record it came from.
 * Names that repeat between records come from one pool for the whole process, guarded by a mutex,
 * while paths, titles, tag values and dumps are copied for each record.
 */
#include "media/CompactRecord.h"

#include <QSet>

#include <mutex>

namespace {

// A name kept once for every record; names past the pool's bounds are copied, so that
// files full of made-up names cannot make it grow without end.
QString sharedName(const QString &name)
{
    constexpr qsizetype longestName = 64;
    constexpr qsizetype mostNames = 4096;
    static std::mutex mutex;
    static QSet<QString> names;
    if (name.isEmpty())
        return {};
    // Held over both the lookup and the insertion, so that two threads cannot change the set at
    // once.
    const std::lock_guard lock(mutex);
    if (const auto kept = names.constFind(name); kept != names.cend())
        return *kept;
    QString copy = ownCopy(name);
    // The pool keeps the fresh copy, since the caller's text would pin its old buffer. At most
    // 4096 names of 64 two-byte characters bound the kept text to 512 KiB.
    if (name.size() <= longestName && names.size() < mostNames)
        names.insert(copy);
    return copy;
}

MediaTags compactTags(const MediaTags &tags)
{
    MediaTags compact;
    compact.reserve(tags.size());
    for (const auto &[key, value] : tags)
        compact.append({sharedName(key), ownCopy(value)});
    return compact;
}

MediaStream compactStream(MediaStream stream)
{
    stream.codec = sharedName(stream.codec);
    stream.profile = sharedName(stream.profile);
    stream.frameRate = sharedName(stream.frameRate);
    stream.pixelFormat = sharedName(stream.pixelFormat);
    stream.channelLayout = sharedName(stream.channelLayout);
    stream.language = sharedName(stream.language);
    stream.title = ownCopy(stream.title);
    stream.tags = compactTags(stream.tags);
    return stream;
}

} // namespace

// Copying a QString only shares its buffer; building one from the characters allocates a new one.
QString ownCopy(const QString &text)
{
    return text.isEmpty() ? QString() : QString(text.constData(), text.size());
}

MediaRecord compactRecord(const MediaRecord &record)
{
    // This still shares texts and lists with the source, so a text field added to the record needs
    // its own copy below.
    MediaRecord compact = record;
    compact.path = ownCopy(record.path);
    compact.failure = ownCopy(record.failure);
    compact.container = sharedName(record.container);
    compact.containerName = sharedName(record.containerName);
    compact.streams.clear();
    compact.streams.reserve(record.streams.size());
    for (const MediaStream &stream : record.streams)
        compact.streams.append(compactStream(stream));
    compact.chapters.clear();
    compact.chapters.reserve(record.chapters.size());
    for (const MediaChapter &chapter : record.chapters)
        compact.chapters.append({chapter.startMicroseconds, chapter.endMicroseconds, ownCopy(chapter.title),
                                 compactTags(chapter.tags)});
    compact.tags = compactTags(record.tags);
    compact.dump = ownCopy(record.dump);
    return compact;
}
