/*
 * Works out names for outputs and looks at what stands under a name, changing nothing on disk. An
 * answer holds only for the moment it is given.
 */
#include "engine/run/OutputFile.h"

#include "text/NamePattern.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

QString numberedPath(const QString &composedPath, int n)
{
    if (n == 1)
        return composedPath;
    const qsizetype nameStart = composedPath.lastIndexOf(u'/') + 1;
    const qsizetype fullStop = composedPath.lastIndexOf(u'.');
    // A full stop in a folder's name or at the name's start is no extension: "/out/.clip" becomes
    // "/out/.clip (2)", while "/out/a.tar.gz" becomes "/out/a.tar (2).gz".
    const qsizetype extensionStart = fullStop > nameStart ? fullStop : composedPath.size();
    // The number must not make the name longer than a file system takes: the stem gives way.
    return composedPath.first(nameStart)
        + fitNameToLimit(composedPath.sliced(nameStart, extensionStart - nameStart),
                         QStringLiteral(" (%1)").arg(n) + composedPath.sliced(extensionStart));
}

std::optional<FileIdentity> fileIdentity(const QString &path)
{
    struct stat entry {};
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0)
        return std::nullopt;
    // An inode number is unique only within its device, so both are needed.
    return FileIdentity {quint64(entry.st_dev), quint64(entry.st_ino)};
}

std::optional<QString> linkedSubfolderText(const QString &outputFolder, const QString &subfolder)
{
    QString path = outputFolder;
    // For "a/b" this looks at "a", then "a/b"; the output folder itself may be a link.
    for (QStringView part : QStringView(subfolder).split(u'/', Qt::SkipEmptyParts)) {
        path += u'/';
        path += part;
        if (QFileInfo(path).isSymLink())
            return QStringLiteral("\"%1\" is a link: outputs stay inside the output folder, and a link could "
                                  "lead out of it.").arg(path);
    }
    return std::nullopt;
}
