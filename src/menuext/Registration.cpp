#include "menuext/Registration.h"

#include "menuext/EntryFiles.h"
#include "platform/ReplaceableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr QFileDevice::Permissions plainFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions programFile =
    plainFile | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;

// A file manager watching the folder sees the whole file appear at once. Gives why the
// file was not written, or nothing when it was.
QString writeEntryFile(const EntryFile &file)
{
    if (!QDir().mkpath(QFileInfo(file.path).path()))
        return QStringLiteral("its folder could not be made");
    if (!isReplaceableFile(file.path))
        return QStringLiteral("something other than a regular file has its name, and it is left alone");
    QSaveFile out(file.path);
    // Unbuffered, a short write (a full disk) shows in write's count; left uncommitted,
    // the new file is discarded and the old one stays.
    const QByteArray bytes = file.text.toUtf8();
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || out.write(bytes) != bytes.size()
        || !out.setPermissions(file.executable ? programFile : plainFile) || !out.commit())
        return out.errorString();
    return {};
}

bool isOurs(const QString &path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(in.readAll());
    return text.split(u'\n').contains(entryFileMark);
}

} // namespace

QStringList registerEntries(const QString &dataFolder, const QString &toolPath)
{
    QStringList failures;
    for (const EntryFile &file : entryFiles(dataFolder, toolPath)) {
        const QString reason = writeEntryFile(file);
        if (!reason.isEmpty())
            failures.append(QStringLiteral("%1: not written: %2").arg(file.path, reason));
    }
    return failures;
}

bool unregisterEntries(const QString &dataFolder)
{
    bool allRemoved = true;
    for (const EntryFile &file : entryFiles(dataFolder, QString())) {
        if (isOurs(file.path))
            allRemoved = QFile::remove(file.path) && allRemoved;
    }
    QDir().rmdir(scriptMenuFolder(dataFolder));
    return allRemoved;
}
