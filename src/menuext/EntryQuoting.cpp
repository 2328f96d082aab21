/*
 * Writes text so that a desktop-entry reader, its Exec line or a POSIX shell gives back the same
 * text. An Exec argument passes through two functions, quoteExecArgument first and
 * escapeDesktopString over the finished line, because the reader undoes them in the opposite
 * order.
 */
#include "menuext/EntryQuoting.h"

namespace {

// Words that mean the same bare to a shell and to a desktop-entry reader.
bool isPlainWord(QStringView word)
{
    // Bare, an empty word would vanish from the line; as a pair of quotes it stays an argument.
    if (word.isEmpty())
        return false;
    for (QChar c : word) {
        const char16_t u = c.unicode();
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')
            || (u >= u'0' && u <= u'9') || u == u'/' || u == u'.' || u == u'_' || u == u'-';
        if (!plain)
            return false;
    }
    return true;
}

// The word itself when it is plain, else the word between two quote characters, each of
// its characters written by appendEscaped.
template<typename AppendEscaped>
QString quotedUnlessPlain(QStringView word, char16_t quote, AppendEscaped appendEscaped)
{
    if (isPlainWord(word))
        return word.toString();
    QString quoted(QChar {quote});
    for (QChar c : word)
        appendEscaped(quoted, c);
    quoted += QChar {quote};
    return quoted;
}

} // namespace

QString escapeDesktopString(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    // Only blanks at the very ends are escaped: " a b " becomes "\sa b\s".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\')
            escaped += u"\\\\";
        else if (c == u'\n')
            escaped += u"\\n";
        else if (c == u'\t')
            escaped += u"\\t";
        else if (c == u'\r')
            escaped += u"\\r";
        else if (c == u' ' && (i == 0 || i == text.size() - 1))
            escaped += u"\\s";
        else
            escaped += c;
    }
    return escaped;
}

QString quoteExecArgument(QStringView argument)
{
    // A percent sign is not plain, so it always arrives here to be doubled: 5%$ becomes "5%%\$",
    // and escapeDesktopString later doubles that backslash.
    return quotedUnlessPlain(argument, u'"', [](QString &quoted, QChar c) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        else if (c == u'%')
            quoted += u'%';
        quoted += c;
    });
}

QString quoteShellWord(QStringView word)
{
    // Nothing can be escaped inside single quotes, so a quote closes them, adds an escaped one and
    // reopens them: it's becomes 'it'\''s'.
    return quotedUnlessPlain(word, u'\'', [](QString &quoted, QChar c) {
        if (c == u'\'')
            quoted += u"'\\''";
        else
            quoted += c;
    });
}
