#include "menuext/EntryFiles.h"

#include "catalogue/OutputFormats.h"
#include "menuext/EntryQuoting.h"
#include "menuext/HandOff.h"
#include "menuext/MenuFormats.h"

// The texts are filled in with one multi-argument QString::arg each, which never reads
// a substituted text again: a "%1" in a path stays as it is.

namespace {

QStringView formatToken(int formatIndex)
{
    return outputFormats[std::size_t(formatIndex)].formatArgument;
}

// KDE and Nemo read Exec in two layers: the string escapes of the file, then the
// quoting of the command line.
QString execValue(const QString &toolPath, QStringView mode, QStringView token, QStringView fieldCode)
{
    const QStringList line {quoteExecArgument(toolPath), quoteExecArgument(mode),
                            quoteExecArgument(token), fieldCode.toString()};
    return escapeDesktopString(line.join(u' '));
}

QString numbered(qsizetype position)
{
    return QStringLiteral("%1").arg(position + 1, 2, 10, QLatin1Char('0'));
}

// One service menu; X-KDE-Submenu puts its actions into the submenu. Recent KDE runs
// service menus from the user's folder only when they are executable.
EntryFile kdeServiceMenu(const QString &dataFolder, const QString &toolPath)
{
    const QString title = escapeDesktopString(menuTitle);
    QStringList actionIds;
    QString actions;
    for (qsizetype i = 0; i < qsizetype(menuFormatIndexes.size()); ++i) {
        const int format = menuFormatIndexes[std::size_t(i)];
        actionIds.append(QStringLiteral("convert") + numbered(i));
        actions += QStringLiteral("\n[Desktop Action %1]\nName=%2\nExec=%3\n")
                       .arg(actionIds.last(), escapeDesktopString(formatListText(format)),
                            execValue(toolPath, handOffPathsMode, formatToken(format), u"%F"));
    }
    const QString text = QStringLiteral("%1\n"
                                        "[Desktop Entry]\n"
                                        "Type=Service\n"
                                        "Name=%2\n"
                                        "MimeType=audio/*;video/*;\n"
                                        "Actions=%3;\n"
                                        "X-KDE-Submenu=%2\n"
                                        "%4")
                             .arg(entryFileMark, title, actionIds.join(u';'), actions);
    return {dataFolder + QStringLiteral("/kio/servicemenus/tavrinmc-convert.desktop"), text, true};
}

// Nemo has no submenu of its own for actions, so every name starts with the submenu's
// title and the files' names keep the menu order. Nemo puts %U into the line as text;
// URIs in double quotes hold no character that its command-line parser would act on,
// which local paths could.
QList<EntryFile> nemoActions(const QString &dataFolder, const QString &toolPath)
{
    QList<EntryFile> files;
    for (qsizetype i = 0; i < qsizetype(menuFormatIndexes.size()); ++i) {
        const int format = menuFormatIndexes[std::size_t(i)];
        const QString name = QStringLiteral("%1: %2").arg(menuTitle, formatListText(format));
        const QString text = QStringLiteral("%1\n"
                                            "[Nemo Action]\n"
                                            "Name=%2\n"
                                            "Exec=%3\n"
                                            "Quote=double\n"
                                            "Selection=notnone\n"
                                            "Mimetypes=audio/*;video/*;\n")
                                 .arg(entryFileMark, escapeDesktopString(name),
                                      execValue(toolPath, handOffUrisMode, formatToken(format), u"%U"));
        files.append({QStringLiteral("%1/nemo/actions/tavrinmc-convert-%2.nemo_action").arg(dataFolder, numbered(i)),
                      text, false});
    }
    return files;
}

// GNOME Files shows a folder of scripts as a submenu named after the folder and each
// script under its file name. It runs a script in the shown folder with the selected
// files as arguments and cannot limit it to media files.
QList<EntryFile> gnomeScripts(const QString &dataFolder, const QString &toolPath)
{
    QList<EntryFile> files;
    for (int format : menuFormatIndexes) {
        const QString text = QStringLiteral("#!/bin/sh\n%1\nexec %2 %3 %4 \"$@\"\n")
                                 .arg(entryFileMark, quoteShellWord(toolPath), quoteShellWord(handOffPathsMode),
                                      quoteShellWord(formatToken(format)));
        files.append({QStringLiteral("%1/%2").arg(scriptMenuFolder(dataFolder), formatListText(format)),
                      text, true});
    }
    return files;
}

} // namespace

QList<EntryFile> entryFiles(const QString &dataFolder, const QString &toolPath)
{
    QList<EntryFile> files {kdeServiceMenu(dataFolder, toolPath)};
    files += nemoActions(dataFolder, toolPath);
    files += gnomeScripts(dataFolder, toolPath);
    return files;
}

QString scriptMenuFolder(const QString &dataFolder)
{
    return QStringLiteral("%1/nautilus/scripts/%2").arg(dataFolder, menuTitle);
}
