/*
 * Reads the program's start-up arguments in one of two ways, as files to add or as a format, a
 * folder and names below it. argumentsAreFiles makes that choice, and both functions that return
 * files ask it, so for the same arguments and an unchanged disk at most one of them returns any.
 * processCommandLine handles the first token alone and falls back to the plug-in notice when there
 * is none.
 */
#include "app/CommandLineHandOff.h"

#include "app/BuildSettings.h"
#include "text/HandOffTokens.h"
#include "ui/OptionPanel.h"
#include "catalogue/OutputFormats.h"
#include "engine/converter/ConverterCapabilities.h"
#include "list/FileSize.h"
#include "ui/Desktop.h"
#include "ui/FormatListPositions.h"

#include <QComboBox>
#include <QFileInfo>
#include <QUrl>

namespace {

// An avcodec-52.dll at least this large beside the program is the installed pack.
constexpr quint64 pluginPackLibrarySize = 8'000'000;

const QString pluginNotice = QStringLiteral(
    "Please, download and install free Tavrin Media Plugins from this web page:\n\n%1\n\n"
    "It contains important video/audio codecs:\n\n"
    "MPEG-4 XviD (the best codec for AVI containers),\n\n"
    "AC3 (for decoding DVD (MPEG2) audio streams),\n\n"
    "AAC (popular high-quality audio codec for 3GP, Quicktime MOV, MP4),\n\n"
    "x264 (for encoding H.264/MPEG-4 AVC video streams),\n\n"
    "Software scaler and postprocessing.\n");

void selectHandedOverFormat(const QString &token, const HandOffTargets &targets)
{
    const std::optional<int> format = findFormatByArgument(token);
    if (!format)
        return;
    // As a new pick in the "Media Format" list does.
    targets.formatList.setCurrentIndex(formatListPosition(*format));
    // Called directly because setting the index from code does not emit QComboBox's activated
    // signal, and an unchanged index emits no change signal either.
    targets.panel.onFormatPicked(targets.formatList.currentIndex());
}

} // namespace

bool argumentsAreFiles(const QStringList &arguments)
{
    const QStringList tokens = handOffTokens(arguments);
    // The emptiness test must come first, as first() needs an element. A folder called "mp3" in
    // the working directory still reads as the format.
    return !tokens.isEmpty() && QFileInfo::exists(tokens.first()) && !findFormatByArgument(tokens.first());
}

QStringList filesNamedOnCommandLine(const QStringList &arguments)
{
    if (!argumentsAreFiles(arguments))
        return {};
    QStringList paths;
    for (const QString &argument : handOffTokens(arguments)) {
        const QFileInfo file(argument);
        // Only the first argument has been checked so far; later ones that do not exist are
        // dropped here.
        if (file.exists())
            paths << file.absoluteFilePath();
    }
    return paths;
}

QList<NamedFile> handedOverFiles(const QStringList &arguments)
{
    if (argumentsAreFiles(arguments))
        return {};
    const QStringList tokens = handOffTokens(arguments);
    // With fewer than three tokens mid(2) is empty, so tokens[1] is never read out of range.
    // "mp3", "/music/", "a.wav" gives the path "/music/a.wav"; the plain joining relies on the
    // folder's final "/".
    QList<NamedFile> files;
    // Each file keeps the name it was handed over with, its path below the folder.
    for (const QString &name : tokens.mid(2))
        files.append({name, tokens[1] + name});
    return files;
}

void processCommandLine(const QStringList &arguments, const HandOffTargets &targets)
{
    const QStringList tokens = handOffTokens(arguments);
    // File arguments also get here, but their first token matches no format, so the selection
    // stays as it is.
    if (tokens.isEmpty())
        showPluginNotice(targets);
    else
        selectHandedOverFormat(tokens.first(), targets);
}

void showPluginNotice(const HandOffTargets &targets)
{
    if (fileSize(targets.programFolder + QStringLiteral("avcodec-52.dll")) >= pluginPackLibrarySize)
        return;
    if (offersPluginPackEncoders(targets.converter))
        return;
    const QString page = pluginPageUrl.toString();
    targets.desktop.showMessage(&targets.owner, QStringLiteral("Important Information"), pluginNotice.arg(page),
                                Desktop::MessageIcon::Information);
    if (targets.desktop.isOnline())
        targets.desktop.openUrl(QUrl(page));
}
