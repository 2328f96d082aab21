#pragma once

#include <QString>

#include <optional>

// Which file a name leads to: another file put under the same name is another one.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;

    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

// Why outputs may not go into the subfolder (a relative path) below the output folder:
// one of its parts that exists is a link, which could lead out of the output folder.
// Nothing when none is; parts that do not exist yet are made as real folders.
std::optional<QString> linkedSubfolderText(const QString &outputFolder, const QString &subfolder);

// The file the name itself leads to (a link is not followed), or nothing when none.
std::optional<FileIdentity> fileIdentity(const QString &path);

// The composed path with " (n)" before its extension; n = 1 gives the path itself. A
// file name's leading full stop starts no extension.
QString numberedPath(const QString &composedPath, int n);
