#include "menuext/Registration.h"

#include "menuext/EntryFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr QFileDevice::Permissions plainFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions programFile =
    plainFile | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;

// A file manager watching the folder sees the whole file appear at once.
bool writeEntryFile(const EntryFile &file)
{
    if (!QDir().mkpath(QFileInfo(file.path).path()))
        return false;
    QSaveFile out(file.path);
    // Unbuffered, a short write (a full disk) shows in write's count; left uncommitted,
    // the new file is discarded and the old one stays.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray bytes = file.text.toUtf8();
    if (out.write(bytes) != bytes.size())
        return false;
    return out.setPermissions(file.executable ? programFile : plainFile) && out.commit();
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

bool registerEntries(const QString &dataFolder, const QString &toolPath)
{
    bool allWritten = true;
    for (const EntryFile &file : entryFiles(dataFolder, toolPath))
        allWritten = writeEntryFile(file) && allWritten;
    return allWritten;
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
