#pragma once

#include <QString>
#include <QStringView>

// An output's name made from a pattern of placeholders: "{artist}/{album}/{track:02}
// {title}". A "/" of the pattern makes a folder; a placeholder is replaced by its value.
// Placeholders: {artist}, {albumartist}, {album}, {title}, {track}, {disc}, {year},
// {genre}, {filename}, {folder}; {track} and {disc} take a width ("{track:02}") and are
// written with leading zeros to it.

// The values of a source, as its tags and path give them; an empty one is missing.
struct NameFields
{
    QString artist;
    QString albumArtist;
    QString album;
    QString title;
    QString track; // as tagged: "3", "03", "3/12"
    QString disc;
    QString year;
    QString genre;
    QString fileName; // the source's name without its extension
    QString folder;   // the name of the source's folder
};

// Why the pattern names nothing (an unknown placeholder, an unclosed brace, a bad width),
// in words that show where; empty when it is a pattern.
QString namePatternRefusal(QStringView pattern);

// The path below the output folder that the pattern gives for the fields, ending in the
// extension (without its full stop). Nothing leaves the output folder: every part is a
// name, never empty, "." or "..". In a value a "/" or a control character becomes "-";
// in every part the characters that common file systems refuse (\ : * ? " < > |) become
// "_" and control characters "-". A missing value has a stand-in ("Unknown Artist",
// "Unknown Album", the file name for the title, disc 1, track 0); the album artist falls
// back to the artist; a track or disc "3/12" counts 3. Each part is cut to
// nameByteLimit bytes of UTF-8 between whole characters, the extension kept. Only for
// a pattern that namePatternRefusal accepts.
QString renderNamePattern(QStringView pattern, const NameFields &fields, QStringView extension);

// The longest name of a file or folder that Linux file systems take, in bytes.
inline constexpr qsizetype nameByteLimit = 255;

// The stem and its suffix (".avi", " (2).avi", or none) as one name of at most
// nameByteLimit bytes of UTF-8: when the two are longer, the stem gives way, cut between
// whole characters and trimmed.
QString fitNameToLimit(const QString &stem, const QString &suffix = {});
