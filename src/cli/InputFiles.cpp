#include "cli/InputFiles.h"

#include <QDir>

QList<NamedFile> inputFiles(const QStringList &givenNames)
{
    QList<NamedFile> files;
    // Joined by hand: Qt's own path functions read a leading ":" as its resources.
    const QString here = QDir::currentPath();
    for (const QString &name : givenNames) {
        const QString path = name.startsWith(u'/') ? name : here + u'/' + name;
        files.append(NamedFile {name, QDir::cleanPath(path)});
    }
    return files;
}
