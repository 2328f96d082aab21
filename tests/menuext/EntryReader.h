#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// How file managers read the entries the tool writes, kept apart from the tool's own
// code so that the tests do not check the writer against itself.

// A desktop-entry file (.desktop, .nemo_action) read strictly: groups of key=value
// lines, values with their string escapes decoded. error names the first line a
// reader would reject (an unknown escape, a key outside a group, a repeated key).
struct DesktopFile
{
    QStringList groupNames;
    QMap<QString, QMap<QString, QString>> groups;
    QString error;
};
DesktopFile readDesktopFile(const QString &path);

// The words of a command line. With desktopExecRules, a line that breaks the quoting
// rules of a desktop-entry Exec value is an error: reserved characters outside double
// quotes, single quotes, and ", `, $ or \ unescaped inside them. Without, it is split the
// way GLib's command-line parser, which Nemo uses, treats quotes and backslashes: single
// quotes literal, a backslash inside double quotes escaping only " ` $ \, no expansion.
struct SplitLine
{
    QStringList words;
    QString error;
};
SplitLine splitCommandLine(const QString &line, bool desktopExecRules);

// The argument vector KDE runs for an Exec value with the %F field code.
QStringList kdeCommand(const QString &exec, const QStringList &paths, QString *error);

// The argument vector Nemo runs: each URI put in place of %U as text, between two of the
// action's quote characters (none without a Quote key), then the line split.
QStringList nemoCommand(const QString &exec, const QString &quote, const QStringList &uris, QString *error);

// The URI GLib gives a local file: percent-encoded except for the characters it leaves
// in paths, among them $ and '.
QString glibFileUri(const QString &path);
