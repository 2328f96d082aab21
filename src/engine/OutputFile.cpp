/*
 * Claims an output path by creating an empty file there, and later tells whether the path still
 * holds that file. Reserving hands back the path with the file's device and inode numbers; the
 * check after a conversion and the removal compare these with what the path holds by then, so a
 * different file found there is reported or left in place. Nothing is remembered here: the caller
 * carries path and identity from one call to the next. The scheduler checks for links before it
 * makes subfolders and reserves.
 */
#include "engine/OutputFile.h"

#include "text/NamePattern.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Past this many taken names something else is wrong; the row says so rather than trying on.
constexpr int mostNumbersTried = 10000;

// Anything of that name, a dangling link included, keeps the name taken.
bool isTaken(const QString &path)
{
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();
}

} // namespace

QString numberedPath(const QString &composedPath, int n)
{
    if (n == 1)
        return composedPath;
    const qsizetype nameStart = composedPath.lastIndexOf(u'/') + 1;
    const qsizetype fullStop = composedPath.lastIndexOf(u'.');
    // A full stop in a folder's name or at the very start of the file name begins no extension.
    // With n = 2, "/out/clip.avi" becomes "/out/clip (2).avi", and "/out/a.b/clip" becomes
    // "/out/a.b/clip (2)".
    const qsizetype extensionStart = fullStop > nameStart ? fullStop : composedPath.size();
    // The number must not make the name longer than a file system takes: the stem gives way.
    return composedPath.first(nameStart)
        + fitNameToLimit(composedPath.sliced(nameStart, extensionStart - nameStart),
                         QStringLiteral(" (%1)").arg(n) + composedPath.sliced(extensionStart));
}

ReservedOutput reserveOutputFile(const QString &composedPath)
{
    for (int n = 1; n <= mostNumbersTried; ++n) {
        const QString candidate = numberedPath(composedPath, n);
        QFile file(candidate);
        // NewOnly makes looking and creating one step: an existing file fails the open and is
        // never truncated.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            struct stat made {};
            ::fstat(file.handle(), &made);
            return {candidate, QString(), {quint64(made.st_dev), quint64(made.st_ino)}};
        }
        // The open failed though nothing has this name, so another number would not help.
        if (!isTaken(candidate))
            return {QString(), QStringLiteral("The output file \"%1\" could not be created: %2.")
                                   .arg(candidate, file.errorString()), {}};
    }
    return {QString(), QStringLiteral("No free name was found for the output file \"%1\".").arg(composedPath), {}};
}

std::optional<FileIdentity> fileIdentity(const QString &path)
{
    struct stat entry {};
    // lstat does not follow a link, so a link put in the file's place shows its own identity.
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0)
        return std::nullopt;
    return FileIdentity {quint64(entry.st_dev), quint64(entry.st_ino)};
}

void removeReservedOutput(const QString &path, FileIdentity reserved)
{
    // A path that is gone gives no identity, which equals none, so nothing is removed.
    if (fileIdentity(path) == reserved)
        QFile::remove(path);
}

std::optional<QString> missingOutputText(const QString &path, FileIdentity reserved, qint64 writtenKilobytes)
{
    const std::optional<FileIdentity> found = fileIdentity(path);
    if (!found)
        return QStringLiteral("The output file \"%1\" is gone: it was removed while ffmpeg wrote it.").arg(path);
    if (*found != reserved)
        return QStringLiteral("The output file \"%1\" was replaced by another file while ffmpeg wrote it.").arg(path);
    // ffmpeg gives its size in whole kilobytes, rounded.
    const qint64 size = QFileInfo(path).size();
    // For 100 kB reported, 101377 to 103423 bytes pass.
    if (qAbs(size - writtenKilobytes * 1024) >= 1024)
        return QStringLiteral("The output file \"%1\" holds %2 bytes, but ffmpeg wrote about %3 kB into it.")
            .arg(path)
            .arg(size)
            .arg(writtenKilobytes);
    return std::nullopt;
}

std::optional<QString> linkedSubfolderText(const QString &outputFolder, const QString &subfolder)
{
    QString path = outputFolder;
    for (QStringView part : QStringView(subfolder).split(u'/', Qt::SkipEmptyParts)) {
        path += u'/';
        path += part;
        // Tested from the top level down; a part that does not exist yet is no link and passes.
        if (QFileInfo(path).isSymLink())
            return QStringLiteral("\"%1\" is a link: outputs stay inside the output folder, and a link could "
                                  "lead out of it.").arg(path);
    }
    return std::nullopt;
}
