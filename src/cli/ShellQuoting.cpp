/*
 * Leaves an argument bare when it is built from a fixed set of plain characters, and otherwise
 * wraps it in single quotes.
 */
#include "cli/ShellQuoting.h"

#include <algorithm>

namespace {

bool isPlain(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
        || QStringView(u"_@%+=:,./-").contains(c);
}

} // namespace

QString shellQuoted(const QString &argument)
{
    // all_of accepts an empty text, so that case is tested apart: unquoted, an empty argument
    // would vanish from the line.
    if (!argument.isEmpty() && std::all_of(argument.begin(), argument.end(), isPlain))
        return argument;
    QString quoted = argument;
    // For example, it's becomes 'it'\''s'.
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

QString shellCommandLine(const QString &program, const QStringList &arguments)
{
    QStringList words {shellQuoted(program)};
    for (const QString &argument : arguments)
        words.append(shellQuoted(argument));
    return words.join(u' ');
}
