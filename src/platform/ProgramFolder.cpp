#include "platform/ProgramFolder.h"

#include <QCoreApplication>

QString runningProgramFolder()
{
    return programFolderOf(QCoreApplication::applicationFilePath());
}

QString programFolderOf(const QString &executablePath)
{
    return executablePath.left(executablePath.lastIndexOf(u'/') + 1);
}
