/*
 * Turns desktop-entry files into the argument vectors that KDE and Nemo would start from them. A
 * file is split into groups with decoded values; an Exec value taken from one then goes through
 * splitCommandLine(). KDE's paths go in after that split and are never parsed, while Nemo's URIs
 * go in before it and are. Errors travel as text, empty meaning success, and the main loops stop
 * once one is set. Whatever was read up to then is still returned, so callers must check the error
 * before using the result.
 */
#include "EntryReader.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Decodes \s \n \t \r \\; every other escape is an error, as in GLib's key-file reader.
bool decodeValue(const QString &raw, QString *value)
{
    value->clear();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != u'\\') {
            *value += raw[i];
            continue;
        }
        // Steps onto the character after the backslash; a backslash that ends the value has none
        // and is an error. As both are consumed together, the text \\n decodes to a backslash and
        // the letter n, not to a newline.
        if (++i == raw.size())
            return false;
        switch (raw[i].unicode()) {
        case u's': *value += u' '; break;
        case u'n': *value += u'\n'; break;
        case u't': *value += u'\t'; break;
        case u'r': *value += u'\r'; break;
        case u'\\': *value += u'\\'; break;
        default: return false;
        }
    }
    return true;
}

// The blank is not in the set because the caller has already taken it as a separator. Tab and
// newline are, so under the Exec rules they are errors and do not separate words.
bool isReservedOutsideQuotes(QChar c)
{
    return QStringView(u"\t\n\"'\\><~|&;$*?#()`").contains(c);
}

} // namespace

DesktopFile readDesktopFile(const QString &path)
{
    DesktopFile file;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        file.error = QStringLiteral("cannot open");
        return file;
    }
    // The key part cannot hold "=", so the first one ends the key and later ones belong to the
    // value. A key with a locale in brackets or a blank before "=" does not match and is reported.
    static const QRegularExpression keyPattern(QStringLiteral("^([A-Za-z0-9-]+)=(.*)$"));
    // A final newline leaves an empty last piece, which the loop skips like a blank line.
    const QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n');
    QString group;
    for (qsizetype n = 0; n < lines.size() && file.error.isEmpty(); ++n) {
        const QString &line = lines[n];
        const QString where = QStringLiteral("line %1: ").arg(n + 1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            group = line.sliced(1, line.size() - 2);
            if (file.groupNames.contains(group))
                file.error = where + QStringLiteral("repeated group");
            file.groupNames.append(group);
            continue;
        }
        const QRegularExpressionMatch match = keyPattern.match(line);
        QString value;
        if (group.isEmpty() || !match.hasMatch())
            file.error = where + QStringLiteral("not a key in a group");
        else if (file.groups[group].contains(match.captured(1)))
            file.error = where + QStringLiteral("repeated key");
        else if (!decodeValue(match.captured(2), &value))
            file.error = where + QStringLiteral("invalid escape");
        else
            file.groups[group].insert(match.captured(1), value);
    }
    return file;
}

SplitLine splitCommandLine(const QString &line, bool desktopExecRules)
{
    SplitLine split;
    QString word;
    // Tells an empty word from no word: "" in quotes yields an empty argument, while two blanks in
    // a row yield nothing.
    bool inWord = false;
    for (qsizetype i = 0; i < line.size() && split.error.isEmpty(); ++i) {
        const QChar c = line[i];
        if (c == u' ' || (!desktopExecRules && (c == u'\t' || c == u'\n'))) {
            if (inWord)
                split.words.append(word);
            word.clear();
            inWord = false;
        } else if (c == u'"') {
            inWord = true;
            for (++i; i < line.size() && line[i] != u'"'; ++i) {
                const QChar q = line[i];
                // Inside double quotes a backslash is dropped only before one of these four
                // characters. Before another, such as n, it stays as text, or is an error under
                // the Exec rules.
                const bool escapable = i + 1 < line.size() && QStringView(u"\"`$\\").contains(line[i + 1]);
                if (q == u'\\' && escapable)
                    word += line[++i];
                else if (desktopExecRules && QStringView(u"`$\\").contains(q))
                    split.error = QStringLiteral("unescaped %1 inside quotes").arg(q);
                else
                    word += q;
            }
            if (i == line.size())
                split.error = QStringLiteral("unterminated double quote");
        } else if (desktopExecRules && isReservedOutsideQuotes(c)) {
            split.error = QStringLiteral("reserved %1 outside quotes").arg(c);
        } else if (c == u'\'') {
            inWord = true;
            const qsizetype end = line.indexOf(u'\'', i + 1);
            if (end < 0)
                split.error = QStringLiteral("unterminated single quote");
            word += line.sliced(i + 1, end < 0 ? 0 : end - i - 1);
            // Without a closing quote this sets i to -1, and only the error set above keeps the
            // loop from starting over. With one, 'ab' at position 0 has its end at 3 and a length
            // of 3 - 0 - 1 = 2.
            i = end;
        } else if (c == u'\\' && i + 1 < line.size()) {
            inWord = true;
            word += line[++i];
        } else {
            inWord = true;
            word += c;
        }
    }
    if (inWord)
        split.words.append(word);
    return split;
}

QStringList kdeCommand(const QString &exec, const QStringList &paths, QString *error)
{
    const SplitLine split = splitCommandLine(exec, true);
    *error = split.error;
    QStringList command;
    for (const QString &word : split.words) {
        // The field code counts only as a whole word. Four words ending in %F with two paths make
        // five arguments, and no character in a path can split it.
        if (word == u"%F")
            command += paths;
        else
            command.append(QString(word).replace(QStringLiteral("%%"), QStringLiteral("%")));
    }
    return command;
}

QStringList nemoCommand(const QString &exec, const QString &quote, const QStringList &uris, QString *error)
{
    QStringList quoted;
    // The quotes matter because a URI may hold a bare ', which would open a quoted stretch when
    // the line is split.
    for (const QString &uri : uris)
        quoted.append(quote + uri + quote);
    const SplitLine split = splitCommandLine(QString(exec).replace(QStringLiteral("%U"), quoted.join(u' ')), false);
    *error = split.error;
    return split.words;
}

QString glibFileUri(const QString &path)
{
    return QStringLiteral("file://") + QString::fromLatin1(QUrl::toPercentEncoding(path, "!$&'()*+,=:@/"));
}
