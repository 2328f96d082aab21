#include "list/FolderFiles.h"

#include "platform/NameBytes.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <memory>

#include <dirent.h>

namespace {

// The root folder "/" ends in its own separator.
QString childPath(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// Every file and folder is taken at its real path, below the added folder's real path:
// one reached through a link is the one it leads to, listed once.
class FolderWalk
{
public:
    explicit FolderWalk(const QString &folder) : root(QFileInfo(folder).canonicalFilePath()) { }

    QList<NamedFile> files()
    {
        if (root.isEmpty())
            return {};
        visit(root);
        std::sort(found.begin(), found.end(),
                  [](const NamedFile &a, const NamedFile &b) { return a.displayName < b.displayName; });
        return found;
    }

private:
    // The names in the folder, as bytes: a name that is not valid UTF-8 is listed as
    // refused, since decoded it could name a sibling.
    QStringList namesIn(const QString &folder)
    {
        QStringList names;
        const std::unique_ptr<DIR, int (*)(DIR *)> listing(::opendir(QFile::encodeName(folder).constData()), ::closedir);
        if (!listing)
            return names;
        while (const dirent *entry = ::readdir(listing.get())) {
            const QByteArrayView bytes(entry->d_name);
            if (bytes.startsWith('.'))
                continue; // hidden, and "." and ".."
            const QString name = QFile::decodeName(entry->d_name);
            if (isDecodableName(bytes)) {
                names.append(name);
                continue;
            }
            const QString relative = pathBelowFolder(childPath(folder, name), root).value_or(name);
            const qsizetype slash = relative.lastIndexOf(u'/');
            found.append({relative, childPath(folder, name), slash < 0 ? QString() : relative.first(slash), true,
                          undecodableNameRefusal(bytes)});
        }
        return names;
    }

    void visit(const QString &folder)
    {
        if (visited.contains(folder))
            return;
        visited.insert(folder);
        for (const QString &child : namesIn(folder)) {
            const QFileInfo entry(childPath(folder, child));
            const QString target = entry.canonicalFilePath();
            const std::optional<QString> name = target.isEmpty() ? std::nullopt : pathBelowFolder(target, root);
            if (!name || name->isEmpty())
                continue;
            if (entry.isDir()) {
                visit(target);
            } else if (entry.isFile() && !listed.contains(target)) {
                listed.insert(target);
                const qsizetype slash = name->lastIndexOf(u'/');
                found.append({*name, target, slash < 0 ? QString() : name->first(slash), false});
            }
        }
    }

    const QString root;
    QSet<QString> visited;
    QSet<QString> listed;
    QList<NamedFile> found;
};

} // namespace

std::optional<QString> pathBelowFolder(const QString &path, const QString &folder)
{
    if (path == folder)
        return QString();
    // The root folder "/" ends in its own separator.
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    if (!path.startsWith(prefix))
        return std::nullopt;
    return path.sliced(prefix.size());
}

QList<NamedFile> filesInFolder(const QString &folder)
{
    return FolderWalk(folder).files();
}
