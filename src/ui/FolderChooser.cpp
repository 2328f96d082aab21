#include "ui/FolderChooser.h"

#include "platform/ProfileStore.h"
#include "settings/FolderHistory.h"
#include "settings/FolderRefusal.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace {

// Where the chooser opens: the given folder, or the home folder when there is none.
QString startingFolder(const QString &initialFolder)
{
    return QFileInfo(initialFolder).isDir() ? initialFolder : QDir::homePath();
}

} // namespace

const QString FolderChooser::title = QStringLiteral("Select Folder");

FolderChooser::FolderChooser(const QString &initialFolder, QWidget *parent)
    : QFileDialog(parent, title, startingFolder(initialFolder))
    , store(openProfileStore())
{
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::ShowDirsOnly);
    setFileMode(QFileDialog::Directory);
    setAcceptMode(QFileDialog::AcceptOpen);
    // Qt keeps its history oldest first and lists it newest first.
    QStringList history = rememberedFolders(*store);
    std::reverse(history.begin(), history.end());
    setHistory(history);
    const int viewMode = rememberedViewMode(*store, QFileDialog::viewMode());
    if (viewMode == QFileDialog::Detail || viewMode == QFileDialog::List)
        setViewMode(QFileDialog::ViewMode(viewMode));
    connect(this, &QDialog::accepted, this, &FolderChooser::remember);
}

FolderChooser::~FolderChooser()
{
    rememberViewMode(*store, QFileDialog::viewMode());
}

QString FolderChooser::chosenFolder() const
{
    return chosen;
}

void FolderChooser::accept()
{
    const QString folder = selectedFiles().value(0);
    const QString refusal = folderRefusal(folder);
    if (!refusal.isEmpty()) {
        emit refused(refusal);
        return;
    }
    // Qt's own handling still runs: ".." typed in the name box climbs a folder instead.
    QFileDialog::accept();
}

void FolderChooser::remember()
{
    chosen = QDir::cleanPath(selectedFiles().value(0));
    rememberFolder(*store, chosen);
}
