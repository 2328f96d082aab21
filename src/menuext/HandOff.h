#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// How an entry hands its files to the tool: the mode, the format token, then the files
// as paths (absolute, or relative to the current folder) or as file URIs.
inline constexpr QStringView handOffPathsMode = u"--hand-off";
inline constexpr QStringView handOffUrisMode = u"--hand-off-uris";

// "Open With" from a file manager names no format: the program keeps the stored one,
// since this token matches none (and, unlike an option, it does not begin with "--").
// Without files the program is simply started.
inline constexpr QStringView openWithMode = u"--open-with";
inline constexpr QStringView openWithToken = u"open-with";

// The program's arguments for these files: the format token, then the deepest folder
// that holds them all with its final "/", then each file's path below that folder, in
// the given order. Relative paths are taken from currentFolder. Without files only the
// token remains.
QStringList handOffArguments(const QString &formatToken, const QStringList &paths,
                             const QString &currentFolder);

// The local paths of file URIs; URIs of other places are left out, since the program
// reads local files only.
QStringList localPathsFromUris(const QStringList &uris);
