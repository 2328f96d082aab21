#include "list/FolderFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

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
    void visit(const QString &folder)
    {
        if (visited.contains(folder))
            return;
        visited.insert(folder);
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &entry : entries) {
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
