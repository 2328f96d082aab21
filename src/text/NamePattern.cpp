#include "text/NamePattern.h"

#include <QList>

#include <array>

namespace {

struct Placeholder
{
    QStringView name;
    QString NameFields::*field;
    QString NameFields::*fallback; // taken when the field is missing; nullptr for none
    QStringView standIn;           // when both are missing
    bool numbered;                 // takes a width
};

constexpr std::array<Placeholder, 10> placeholders {{
    {u"artist", &NameFields::artist, nullptr, u"Unknown Artist", false},
    {u"albumartist", &NameFields::albumArtist, &NameFields::artist, u"Unknown Artist", false},
    {u"album", &NameFields::album, nullptr, u"Unknown Album", false},
    {u"title", &NameFields::title, &NameFields::fileName, u"Unknown Title", false},
    // An album of one disc seldom says so.
    {u"track", &NameFields::track, nullptr, u"0", true},
    {u"disc", &NameFields::disc, nullptr, u"1", true},
    {u"year", &NameFields::year, nullptr, u"Unknown Year", false},
    {u"genre", &NameFields::genre, nullptr, u"Unknown Genre", false},
    {u"filename", &NameFields::fileName, nullptr, u"Unknown File", false},
    {u"folder", &NameFields::folder, nullptr, u"Unknown Folder", false},
}};

// The widths a number may be written to.
constexpr int widestNumber = 9;

// Characters that FAT, exFAT and NTFS refuse in a name, beside "/" and control characters.
constexpr QStringView refusedCharacters = u"\\:*?\"<>|";

// A piece of one part of the pattern: literal text, or a placeholder.
struct Piece
{
    QStringView literal;
    const Placeholder *placeholder = nullptr;
    int width = 0;
};

struct ParsedPattern
{
    QList<QList<Piece>> parts; // split at the pattern's "/"
    QString refusal;
};

const Placeholder *findPlaceholder(QStringView name)
{
    for (const Placeholder &placeholder : placeholders) {
        if (placeholder.name == name)
            return &placeholder;
    }
    return nullptr;
}

QString knownPlaceholders()
{
    QStringList names;
    for (const Placeholder &placeholder : placeholders)
        names << u'{' + placeholder.name.toString() + u'}';
    return names.join(QStringLiteral(", "));
}

// "{name}" or "{name:width}", without its braces; the refusal is set when it is neither.
Piece readPlaceholder(QStringView inside, QString &refusal)
{
    const qsizetype colon = inside.indexOf(u':');
    const QStringView name = colon < 0 ? inside : inside.first(colon);
    const Placeholder *placeholder = findPlaceholder(name);
    if (!placeholder) {
        refusal = QStringLiteral("unknown placeholder {%1} (known: %2)").arg(inside, knownPlaceholders());
        return {};
    }
    if (colon < 0)
        return {{}, placeholder, 0};
    const QStringView widthText = inside.sliced(colon + 1);
    bool isNumber = widthText.size() <= 2 && !widthText.isEmpty();
    for (QChar c : widthText)
        isNumber = isNumber && c >= u'0' && c <= u'9';
    const int width = isNumber ? widthText.toInt() : 0;
    if (!placeholder->numbered)
        refusal = QStringLiteral("{%1} takes no width").arg(name);
    else if (width < 1 || width > widestNumber)
        refusal = QStringLiteral("bad width in {%1}: a number of digits from 1 to %2, as in {%3:02}")
                      .arg(inside, QString::number(widestNumber), name);
    return {{}, placeholder, width};
}

ParsedPattern parsePattern(QStringView pattern)
{
    ParsedPattern parsed;
    parsed.parts.emplaceBack();
    qsizetype literalStart = 0;
    const auto endLiteral = [&](qsizetype end) {
        if (end > literalStart)
            parsed.parts.last().append({pattern.sliced(literalStart, end - literalStart)});
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'/') {
            endLiteral(i);
            parsed.parts.emplaceBack();
            literalStart = i + 1;
        } else if (c == u'}') {
            parsed.refusal = QStringLiteral("the '}' at character %1 closes no brace").arg(i + 1);
            return parsed;
        } else if (c == u'{') {
            endLiteral(i);
            const qsizetype close = pattern.indexOf(u'}', i + 1);
            const qsizetype nextOpen = pattern.indexOf(u'{', i + 1);
            if (close < 0 || (nextOpen >= 0 && nextOpen < close)) {
                parsed.refusal = QStringLiteral("the '{' at character %1 is not closed").arg(i + 1);
                return parsed;
            }
            const Piece piece = readPlaceholder(pattern.sliced(i + 1, close - i - 1), parsed.refusal);
            if (!parsed.refusal.isEmpty())
                return parsed;
            parsed.parts.last().append(piece);
            i = close;
            literalStart = close + 1;
        }
    }
    endLiteral(pattern.size());
    return parsed;
}

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

// A track or disc as a number: "3/12" and "03" are 3. A value that does not begin with
// a number stays as it is ("A1" on a record's side A).
QString numberText(const QString &value, int width)
{
    qsizetype digits = 0;
    while (digits < value.size() && value[digits] >= u'0' && value[digits] <= u'9')
        ++digits;
    if (digits == 0)
        return value;
    qsizetype firstSignificant = 0;
    while (firstSignificant + 1 < digits && value[firstSignificant] == u'0')
        ++firstSignificant;
    return value.sliced(firstSignificant, digits - firstSignificant).rightJustified(width, u'0');
}

QString valueOf(const Piece &piece, const NameFields &fields)
{
    const Placeholder &placeholder = *piece.placeholder;
    QString value = (fields.*placeholder.field).trimmed();
    if (value.isEmpty() && placeholder.fallback)
        value = (fields.*placeholder.fallback).trimmed();
    if (value.isEmpty())
        value = placeholder.standIn.toString();
    if (placeholder.numbered)
        value = numberText(value, piece.width);
    // A value is one name: it makes no folder.
    for (QChar &c : value) {
        if (c == u'/' || isControl(c))
            c = u'-';
    }
    return value;
}

// What a file system takes as a name: the refused characters replaced, no blanks at its
// ends, never "." or "..".
QString cleanName(QString name)
{
    for (QChar &c : name) {
        if (isControl(c))
            c = u'-';
        else if (refusedCharacters.contains(c))
            c = u'_';
    }
    name = name.trimmed();
    if (!name.isEmpty() && name.count(u'.') == name.size())
        name.fill(u'_');
    return name;
}

qsizetype utf8Length(char32_t character)
{
    return character < 0x80 ? 1 : character < 0x800 ? 2 : character < 0x10000 ? 3 : 4;
}

// The longest start of the name that holds at most limit bytes of UTF-8, between whole
// characters (a lone surrogate counts as the replacement character it becomes).
QString cutToBytes(const QString &name, qsizetype limit)
{
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < name.size()) {
        const bool pair = name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate();
        const char32_t character = pair ? QChar::surrogateToUcs4(name[i], name[i + 1]) : name[i].unicode();
        const qsizetype size = utf8Length(character);
        if (bytes + size > limit)
            break;
        bytes += size;
        i += pair ? 2 : 1;
    }
    return name.first(i).trimmed();
}

} // namespace

QString fitNameToLimit(const QString &stem, const QString &suffix)
{
    const qsizetype suffixBytes = suffix.toUtf8().size();
    if (stem.toUtf8().size() + suffixBytes <= nameByteLimit)
        return stem + suffix;
    return cutToBytes(stem, nameByteLimit - suffixBytes) + suffix;
}

QString namePatternRefusal(QStringView pattern)
{
    return parsePattern(pattern).refusal;
}

QString renderNamePattern(QStringView pattern, const NameFields &fields, QStringView extension)
{
    const ParsedPattern parsed = parsePattern(pattern);
    QStringList names;
    QString fileName;
    for (qsizetype i = 0; i < parsed.parts.size(); ++i) {
        QString name;
        for (const Piece &piece : parsed.parts[i])
            name += piece.placeholder ? valueOf(piece, fields) : piece.literal.toString();
        name = cleanName(name);
        if (i + 1 == parsed.parts.size())
            fileName = name;
        else if (!name.isEmpty()) // an empty part makes no folder: "/{title}" stays below the output folder
            names << fitNameToLimit(name);
    }
    // A pattern that ends in "/" names the file after its source.
    if (fileName.isEmpty())
        fileName = cleanName(valueOf({{}, findPlaceholder(u"filename"), 0}, fields));
    const QString suffix = u'.' + extension.toString();
    names << fitNameToLimit(fileName, suffix);
    return names.join(u'/');
}
