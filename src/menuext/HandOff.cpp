#include "menuext/HandOff.h"

#include <QDir>
#include <QUrl>

#include <algorithm>

namespace {

// The folders from the root down to the file's own folder, then the file's name.
QStringList pathSteps(const QString &path, const QDir &currentFolder)
{
    return QDir::cleanPath(currentFolder.absoluteFilePath(path)).split(u'/', Qt::SkipEmptyParts);
}

} // namespace

QStringList handOffArguments(const QString &formatToken, const QStringList &paths,
                             const QString &currentFolder)
{
    const QDir current(currentFolder);
    QList<QStringList> steps;
    steps.reserve(paths.size());
    for (const QString &path : paths) {
        // The root folder is no file; it would also leave no name to hand over.
        if (QStringList fileSteps = pathSteps(path, current); !fileSteps.isEmpty())
            steps.append(std::move(fileSteps));
    }

    QStringList arguments {formatToken};
    if (steps.isEmpty())
        return arguments;

    // Folders shared by every path; a file's own name is never one of them.
    qsizetype shared = steps.first().size() - 1;
    for (const QStringList &other : std::as_const(steps)) {
        const auto firstDifference = std::mismatch(steps.first().cbegin(),
                                                   steps.first().cbegin() + shared,
                                                   other.cbegin(), other.cend() - 1);
        shared = firstDifference.first - steps.first().cbegin();
    }

    QString folder = QStringLiteral("/");
    for (const QString &step : steps.first().first(shared))
        folder += step + u'/';
    arguments.append(folder);
    for (const QStringList &fileSteps : std::as_const(steps))
        arguments.append(fileSteps.sliced(shared).join(u'/'));
    return arguments;
}

QStringList localPathsFromUris(const QStringList &uris)
{
    QStringList paths;
    for (const QString &uri : uris) {
        const QUrl url(uri);
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}
