#include "app/BuildSettings.h"
#include "app/CTavrinMCApp.h"
#include "platform/NameBytes.h"

#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {

constexpr char helpText[] =
    "Usage: tavrinmc [<file or folder>...]\n"
    "       tavrinmc [<format> [<folder>/ [<file>...]]]\n"
    "       tavrinmc --help | --version\n"
    "\n"
    "Converts audio and video files in batches with ffmpeg.\n"
    "\n"
    "  <file or folder>...  files to list, and the media files inside folders, as\n"
    "             \"Add Files\" and \"Add Folder\" list them; names that do not exist\n"
    "             are left out. So read when the first argument is an existing file\n"
    "             or folder and no format's argument.\n"
    "\n"
    "Otherwise the arguments are a file manager's hand-off:\n"
    "  <format>   the ffmpeg format argument of an output format, compared whole:\n"
    "             avi, mp3, \"ogg -vn\", mp4, ...; selected as if picked in \"Media Format\".\n"
    "             A text that matches no format keeps the format chosen last.\n"
    "  <folder>/  the folder of the files, with its final \"/\"\n"
    "  <file>...  file names in that folder, added to the list in this order\n"
    "\n"
    "Each argument is taken exactly as given. The conversion is not started.\n"
    "\n"
    "Environment:\n"
    "  TAVRINMC_FFMPEG  the converter program to run instead of ffmpeg\n"
    "\n"
    "See tavrinmc(1) for the files the program keeps.\n";

// Options of the command line itself; no format of the catalogue begins with "--", so
// they never hide a hand-off.
bool answeredOption(const QStringList &arguments)
{
    if (arguments.size() != 1)
        return false;
    if (arguments.first() == u"--help") {
        std::fputs(helpText, stdout);
        return true;
    }
    if (arguments.first() == u"--version") {
        std::printf("tavrinmc %s\n", qPrintable(programVersion.toString()));
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // The arguments are the hand-off of a file manager: a format, a folder and file
    // names, each exactly as given. Qt is shown none of them, so that a file named like
    // one of its own options ("-style", "-reverse") is neither taken nor acted upon.
    // A name that text cannot hold would name another file: it is left out, and said.
    const ArgumentText decoded = decodeArguments(argc, argv);
    for (const QString &refusal : decoded.refused)
        std::fprintf(stderr, "tavrinmc: %s\n", refusal.toLocal8Bit().constData());
    const QStringList &arguments = decoded.arguments;
    if (answeredOption(arguments))
        return 0;
    int qtArgc = 1;
    CTavrinMCApp app(qtArgc, argv, arguments);
    return app.InitInstance() ? app.exec() : 0;
}
