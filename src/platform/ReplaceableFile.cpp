#include "platform/ReplaceableFile.h"

#include <QFileInfo>
#include <QSaveFile>

bool isReplaceableFile(const QString &path)
{
    const QFileInfo info(path);
    // exists() and isFile() follow links, isSymLink() does not: a dangling link exists
    // as a name only.
    if (info.isSymLink())
        return info.exists() && info.isFile();
    return !info.exists() || info.isFile();
}

std::optional<QString> replaceFileContents(const QString &path, QByteArrayView bytes)
{
    if (!isReplaceableFile(path))
        return QStringLiteral("it is not a regular file");
    QSaveFile file(path);
    // Unbuffered, a short write (a full disk) shows in write's count; a buffered one would
    // show only when committing, and commit does not always say so.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    // Left uncommitted, the new file is discarded and the old one stays.
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.commit())
        return file.errorString();
    return std::nullopt;
}
