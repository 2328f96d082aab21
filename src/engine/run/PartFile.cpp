#include "engine/run/PartFile.h"

#include "text/NamePattern.h"
#include "text/PartFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>
#include <set>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Past this many taken names something else is wrong; the row says so rather than trying on.
constexpr int mostNumbersTried = 10000;


// The final names the running conversions of this program will take: on disk they exist
// only once their outputs are whole, so until then they are known here.
class ClaimedNames
{
public:
    std::unique_lock<std::mutex> guard() { return std::unique_lock(mutex); }
    bool holds(const QString &path) const { return names.contains(path); }
    void claim(const QString &path) { names.insert(path); }
    void drop(const QString &path) { names.erase(path); }
    // Whether the folder's leftovers are still to be looked for, once per folder.
    bool firstVisit(const QString &folder) { return visitedFolders.insert(folder).second; }

private:
    std::mutex mutex;
    std::set<QString> names;
    std::set<QString> visitedFolders;
};

ClaimedNames &claimedNames()
{
    static ClaimedNames names;
    return names;
}

// Anything of that name, a dangling link included, keeps the name taken.
bool isTaken(const QString &path)
{
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();
}

// A part file younger than this may be one another instance has only just made, and not
// yet locked.
constexpr int leftoverSeconds = 60;

// Removes the part files that a program which died left in the folder: named as part files
// are, the user's own, older than a minute and held by no running conversion, since each
// holds a lock on its own part file while it lives.
void removeLeftoverPartFiles(const QString &folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral(".*.tavrinmc-*.part")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!isPartFileName(name))
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        const int file = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (file < 0)
            continue;
        struct stat opened {};
        struct stat named {};
        const bool leftover = ::fstat(file, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::getuid()
            && opened.st_mtime < ::time(nullptr) - leftoverSeconds && ::flock(file, LOCK_EX | LOCK_NB) == 0
            && ::lstat(path.constData(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
        if (leftover)
            ::unlink(path.constData());
        ::close(file);
    }
}

// The permissions the user's umask gives new files, read without changing it (umask()
// would, for a moment, for every thread); the usual 022 where the kernel does not say.
mode_t newFileMode()
{
    QFile status(QStringLiteral("/proc/self/status"));
    mode_t mask = 022;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool read = false;
                const uint value = line.mid(6).trimmed().toUInt(&read, 8);
                if (read)
                    mask = mode_t(value);
            }
        }
    }
    return 0666 & ~mask;
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Makes the part file beside the final name; -1 with errno set when it cannot.
int makePartFile(const QString &finalPath, QString &partPath)
{
    const qsizetype nameStart = finalPath.lastIndexOf(u'/') + 1;
    const QString suffix = partFileMark.toString() + QString(partFileRandomCharacters, u'X') + partFileEnding.toString();
    const QString name = fitNameToLimit(QChar(u'.') + finalPath.sliced(nameStart), suffix);
    QByteArray pattern = QFile::encodeName(finalPath.first(nameStart) + name);
    const int file = ::mkostemps(pattern.data(), int(partFileEnding.size()), O_CLOEXEC);
    if (file >= 0)
        partPath = QFile::decodeName(pattern);
    return file;
}

// Renames without replacing; where the file system cannot say so in one step, a second
// link to the file takes the name, which fails just the same when the name is taken.
int renameWithoutReplacing(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
}

} // namespace

PartFile::PartFile(QString composedPath, QString chosenPath, QString path, int file, FileIdentity identity)
    : composedPath(std::move(composedPath))
    , chosenPath(std::move(chosenPath))
    , path(std::move(path))
    , file(file)
    , identity(identity)
{
}

PartFile::~PartFile()
{
    discard();
    ::close(file);
    const auto lock = claimedNames().guard();
    claimedNames().drop(chosenPath);
}

std::shared_ptr<PartFile> PartFile::reserveFor(const QString &composedPath, QString &failure)
{
    ClaimedNames &claimed = claimedNames();
    auto lock = claimed.guard();
    if (const QString folder = QFileInfo(composedPath).absolutePath(); claimed.firstVisit(folder))
        removeLeftoverPartFiles(folder);
    for (int n = 1; n <= mostNumbersTried; ++n) {
        const QString candidate = numberedPath(composedPath, n);
        if (claimed.holds(candidate) || isTaken(candidate))
            continue;
        QString partPath;
        const int file = makePartFile(candidate, partPath);
        if (file < 0) {
            failure = QStringLiteral("The output file \"%1\" could not be created: %2.").arg(candidate, errorText(errno));
            return nullptr;
        }
        // Held while the conversion lives, so that no one takes it for a leftover.
        ::flock(file, LOCK_EX | LOCK_NB);
        struct stat made {};
        ::fstat(file, &made);
        claimed.claim(candidate);
        return std::shared_ptr<PartFile>(new PartFile(composedPath, candidate, partPath, file,
                                                      {quint64(made.st_dev), quint64(made.st_ino)}));
    }
    failure = QStringLiteral("No free name was found for the output file \"%1\".").arg(composedPath);
    return nullptr;
}

qint64 PartFile::writtenBytes() const
{
    struct stat status {};
    return ::fstat(file, &status) == 0 ? qint64(status.st_size) : 0;
}

std::optional<QString> PartFile::missingOutputText(qint64 writtenKilobytes) const
{
    const std::optional<FileIdentity> found = fileIdentity(path);
    if (!found)
        return QStringLiteral("The output's part file \"%1\" is gone: it was removed while ffmpeg wrote it.").arg(path);
    if (*found != identity)
        return QStringLiteral("The output's part file \"%1\" was replaced by another file while ffmpeg wrote it.")
            .arg(path);
    // ffmpeg gives its size in whole kilobytes, rounded.
    const qint64 written = writtenBytes();
    if (qAbs(written - writtenKilobytes * 1024) >= 1024)
        return QStringLiteral("The output file \"%1\" holds %2 bytes, but ffmpeg wrote about %3 kB into it.")
            .arg(chosenPath)
            .arg(written)
            .arg(writtenKilobytes);
    return std::nullopt;
}

std::optional<QString> PartFile::publish()
{
    if (discarded || fileIdentity(path) != identity)
        return QStringLiteral("The output's part file \"%1\" is gone or was replaced before it could be given its "
                              "name.").arg(path);
    // Private while written, the output takes the permissions any new file of the user's gets.
    static const mode_t outputMode = newFileMode();
    ::fchmod(file, outputMode);
    ClaimedNames &claimed = claimedNames();
    const auto lock = claimed.guard();
    const QByteArray from = QFile::encodeName(path);
    for (int n = 1; n <= mostNumbersTried; ++n) {
        const QString candidate = n == 1 ? chosenPath : numberedPath(composedPath, n);
        if (candidate != chosenPath && (claimed.holds(candidate) || isTaken(candidate)))
            continue;
        const int error = renameWithoutReplacing(from, QFile::encodeName(candidate));
        if (error == EEXIST)
            continue;
        if (error != 0)
            return QStringLiteral("The output could not be given its name \"%1\": %2.").arg(candidate, errorText(error));
        claimed.drop(chosenPath);
        chosenPath = candidate;
        claimed.claim(chosenPath);
        published = true;
        return std::nullopt;
    }
    return QStringLiteral("No free name was found for the output file \"%1\".").arg(composedPath);
}

void PartFile::discard()
{
    if (published || discarded)
        return;
    discarded = true;
    if (fileIdentity(path) == identity)
        QFile::remove(path);
}
