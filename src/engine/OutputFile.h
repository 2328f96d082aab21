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

// The file a conversion writes, made before its ffmpeg starts. It is created new and
// empty at the composed path, or, when something of that name exists, at the next free
// name in the same folder in the usual form ("clip (2).avi", "clip (3).avi", ...).
// Created exclusively, it never replaces anything that exists, no two conversions ever
// share one, and the file is known to be the conversion's own, to remove should the
// conversion not complete.
struct ReservedOutput
{
    QString path;    // the file created; empty when none could be
    QString failure; // why none could be, for the user
    FileIdentity identity; // the file created, whatever takes its name later
};

ReservedOutput reserveOutputFile(const QString &composedPath);

// Why outputs may not go into the subfolder (a relative path) below the output folder:
// one of its parts that exists is a link, which could lead out of the output folder.
// Nothing when none is; parts that do not exist yet are made as real folders.
std::optional<QString> linkedSubfolderText(const QString &outputFolder, const QString &subfolder);

// The file the name itself leads to (a link is not followed), or nothing when none.
std::optional<FileIdentity> fileIdentity(const QString &path);

// Removes the file at path only when it is still the one reserved: a file that someone
// put under its name since is left alone.
void removeReservedOutput(const QString &path, FileIdentity reserved);

// Why the output that ffmpeg says it wrote, about writtenKilobytes in size, is not there
// whole at path: removed, replaced by another file, or cut short. Nothing when it is.
std::optional<QString> missingOutputText(const QString &path, FileIdentity reserved, qint64 writtenKilobytes);

// The composed path with " (n)" before its extension; n = 1 gives the path itself. A
// file name's leading full stop starts no extension.
QString numberedPath(const QString &composedPath, int n);
