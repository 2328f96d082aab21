/*
 * Gathers the values a name pattern may use from a source's tags and path, and words the refusal
 * of a pattern. nameFieldsOf walks the tagKeys table, where each entry's member pointer says which
 * field the tag found under its keys fills. The file's own tags come before those of its streams,
 * and a field with no tag stays empty.
 */
#include "engine/command/OutputNaming.h"

#include <algorithm>
#include <array>

namespace {

// The tag keys of each value, as the common containers' tags arrive through libavformat.
struct TagKeys
{
    QString NameFields::*field;
    std::array<QStringView, 2> keys; // empty when unused
};

constexpr std::array<TagKeys, 8> tagKeys {{
    {&NameFields::artist, {u"artist", {}}},
    {&NameFields::albumArtist, {u"album_artist", u"albumartist"}},
    {&NameFields::album, {u"album", {}}},
    {&NameFields::title, {u"title", {}}},
    {&NameFields::track, {u"track", u"tracknumber"}},
    {&NameFields::disc, {u"disc", u"discnumber"}},
    {&NameFields::year, {u"date", u"year"}},
    {&NameFields::genre, {u"genre", {}}},
}};

QString tagValue(const MediaTags &tags, const std::array<QStringView, 2> &keys)
{
    // The keys form the outer loop, so the first key wins wherever it stands among the tags:
    // "date" is taken even when "year" is listed before it. A blank value is passed over, which
    // lets the second key supply one.
    for (QStringView key : keys) {
        if (key.isEmpty())
            continue;
        for (const auto &[name, value] : tags) {
            if (name.compare(key, Qt::CaseInsensitive) == 0 && !value.trimmed().isEmpty())
                return value.trimmed();
        }
    }
    return {};
}

QString firstTagValue(const MediaRecord &source, const std::array<QStringView, 2> &keys)
{
    QString value = tagValue(source.tags, keys);
    // Streams are asked in order, and only while no value is found; Ogg files, for one, carry
    // their tags on the stream.
    for (qsizetype i = 0; value.isEmpty() && i < source.streams.size(); ++i)
        value = tagValue(source.streams[i].tags, keys);
    return value;
}

// A date ("2021-05-03", "2021") gives its year.
QString yearOf(const QString &date)
{
    // The size is tested first, so that begin() + 4 stays within the text. A date such as "May
    // 2021" fails the digit test and is kept whole.
    const bool beginsWithYear = date.size() >= 4 && std::all_of(date.begin(), date.begin() + 4, [](QChar c) {
        return c >= u'0' && c <= u'9';
    });
    return beginsWithYear ? date.first(4) : date;
}

} // namespace

QStringView sourceBaseName(QStringView sourcePath)
{
    // Without a slash lastIndexOf gives -1, and the name starts at 0.
    const qsizetype nameStart = sourcePath.lastIndexOf(u'/') + 1;
    const qsizetype lastFullStop = sourcePath.lastIndexOf(u'.');
    // The full stop must lie beyond the name's first character: "/a/.flac" keeps ".flac" as its
    // name, and the one in "/a.b/song" belongs to the folder, leaving "song".
    const qsizetype baseEnd = lastFullStop > nameStart ? lastFullStop : sourcePath.size();
    return sourcePath.sliced(nameStart, baseEnd - nameStart);
}

NameFields nameFieldsOf(const QString &sourcePath, const MediaRecord &source)
{
    NameFields fields;
    for (const TagKeys &tag : tagKeys)
        fields.*tag.field = firstTagValue(source, tag.keys);
    fields.year = yearOf(fields.year);
    fields.fileName = sourceBaseName(sourcePath).toString();
    // For "/music/Album/01.flac" the path is cut to "/music/Album" and the folder is "Album". A
    // path without a slash gives -1, raised to 0, and so an empty folder.
    const QStringView folderPath = QStringView(sourcePath).first(qMax(0, sourcePath.lastIndexOf(u'/')));
    fields.folder = folderPath.sliced(folderPath.lastIndexOf(u'/') + 1).toString();
    return fields;
}

QString namePatternFailure(const QString &pattern)
{
    const QString refusal = namePatternRefusal(pattern);
    if (refusal.isEmpty())
        return {};
    return QStringLiteral("The name pattern \"%1\" names no output: %2.").arg(pattern, refusal);
}
