#pragma once

#include <QString>
#include <QStringView>

// The three ways a text is written into a file-manager entry. Each makes any text,
// whatever it holds, come back as exactly one argument, and never lets it run anything.

// A value of a desktop-entry file (.desktop, .nemo_action) as the reader's string escapes
// expect: backslash, newline, tab and carriage return escaped; blanks at either end kept
// by escaping them, since readers trim unescaped ones.
QString escapeDesktopString(QStringView text);

// One argument of a desktop-entry Exec line (before the string escapes above): plain
// words stay bare, anything else goes in double quotes with ", `, $ and \ escaped; a
// percent sign is doubled everywhere, since a single one would start a field code.
QString quoteExecArgument(QStringView argument);

// One word of a POSIX shell script: plain words stay bare, anything else goes in single
// quotes, a single quote inside written as '\''.
QString quoteShellWord(QStringView word);
