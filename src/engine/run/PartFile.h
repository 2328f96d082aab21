#pragma once

#include "engine/run/OutputFile.h"

#include <QString>

#include <memory>
#include <optional>

// The file a conversion writes while it runs: a private part file beside the output's
// final name, ".<final name>.tavrinmc-XXXXXX.part" (hidden, six random characters, mode
// 0600, created exclusively), held open by the program. ffmpeg is handed the open file
// itself (partFileArgument), so that no name another user could replace meanwhile is ever
// opened for writing. Only a verified output gets its final name, by a rename that
// replaces nothing; a part file that is not published is removed when let go, while it is
// still the very file made. Nothing of the final name exists before the output is whole.
class PartFile
{
public:
    PartFile(const PartFile &) = delete;
    PartFile &operator=(const PartFile &) = delete;
    ~PartFile();

    // Chooses the final name, the composed path or the next free one in the usual form
    // ("clip (2).avi"), counting both the names on disk and the names that this program's
    // running conversions will take, and makes the part file beside it. Nothing, with why
    // in failure, when none can be made. The first time in a folder, part files that a
    // program killed meanwhile left there are removed: only the user's own, named as part
    // files are, older than a minute and locked by no running conversion.
    static std::shared_ptr<PartFile> reserveFor(const QString &composedPath, QString &failure);

    const QString &finalPath() const { return chosenPath; }
    const QString &partPath() const { return path; }
    int descriptor() const { return file; }
    // The size of the part file as written so far.
    qint64 writtenBytes() const;

    // Why the part file is not the whole output that ffmpeg says it wrote, about
    // writtenKilobytes in size: removed, replaced, or cut short. Nothing when it is.
    std::optional<QString> missingOutputText(qint64 writtenKilobytes) const;

    // Gives the verified output its final name without replacing anything: the name chosen
    // at the start, or the next free one should that have been taken meanwhile. Returns
    // why it could not; finalPath() then names where the output now is.
    std::optional<QString> publish();

    // Removes the part file now, while it is still the one made; publish() after it fails.
    void discard();

private:
    PartFile(QString composedPath, QString chosenPath, QString path, int file, FileIdentity identity);

    const QString composedPath;
    QString chosenPath;
    const QString path;
    const int file;
    const FileIdentity identity;
    bool published = false;
    bool discarded = false;
};

// What ffmpeg is given as its output path to write the part file: the descriptor it
// inherits (ChildRunner's sharedFileDescriptor).
inline constexpr QStringView partFileArgument = u"/dev/fd/3";
