#include "list/FolderFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

bool isInside(const QString &path, const QString &root)
{
    return path == root || path.startsWith(root + u'/');
}

class FolderWalk
{
public:
    explicit FolderWalk(const QString &folder) : root(QFileInfo(folder).canonicalFilePath()) { }

    QList<NamedFile> files()
    {
        if (!root.isEmpty())
            visit(root, QString());
        return found;
    }

private:
    // relative: the folder's path below the root, empty for the root itself.
    void visit(const QString &folder, const QString &relative)
    {
        if (visited.contains(folder))
            return;
        visited.insert(folder);
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &entry : entries) {
            const QString target = entry.canonicalFilePath();
            if (target.isEmpty() || !isInside(target, root))
                continue;
            const QString name = relative.isEmpty() ? entry.fileName() : relative + u'/' + entry.fileName();
            if (entry.isDir())
                visit(target, name);
            else if (entry.isFile())
                found.append({name, entry.absoluteFilePath(), relative, false});
        }
    }

    const QString root;
    QSet<QString> visited;
    QList<NamedFile> found;
};

} // namespace

QList<NamedFile> filesInFolder(const QString &folder)
{
    return FolderWalk(folder).files();
}
