#include "platform/ProgramFolder.h"

#include <QFileInfo>

QString runningProgramFolder()
{
    // The kernel's link to the running executable rather than the application object:
    // workers ask from their own threads, and this needs no shared state.
    return programFolderOf(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
}

QString programFolderOf(const QString &executablePath)
{
    return executablePath.left(executablePath.lastIndexOf(u'/') + 1);
}
