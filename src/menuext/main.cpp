// tavrinmc-menuext: puts "Convert with Tavrin Media Converter" into the context menus of
// the user's file managers and back out, and turns the files an entry was chosen for
// into the hand-off arguments of tavrinmc.
//
//   tavrinmc-menuext --register
//   tavrinmc-menuext --unregister
//   tavrinmc-menuext --hand-off <format token> <path>...
//   tavrinmc-menuext --hand-off-uris <format token> <file URI>...
//   tavrinmc-menuext --open-with [<path>...]     ("Open With": no format named)
//
// Registering and unregistering print nothing and exit 0, or 1 when a file could not be
// written or removed. The hand-off modes replace this process with tavrinmc from the
// same folder; they exit 1 only when it cannot be started. Anything else exits 2.

#include "menuext/HandOff.h"
#include "menuext/Registration.h"
#include "platform/NameBytes.h"
#include "platform/ProgramArguments.h"
#include "platform/UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

// Runs the program in place of this process, each argument exactly as given; no shell
// reads them. Returns only when the program could not be started.
void replaceWithProgram(const QString &program, const QStringList &arguments)
{
    const ProgramArguments argv(program, arguments);
    execv(argv.program(), argv.argv());
    std::fprintf(stderr, "tavrinmc-menuext: cannot start %s: %s\n", argv.program(), std::strerror(errno));
}

QString programBesideTool()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tavrinmc");
}

int handOff(QStringView mode, const QStringList &rest)
{
    const QString &token = rest.first();
    const QStringList files = rest.sliced(1);
    const QStringList paths = mode == handOffUrisMode ? localPathsFromUris(files) : files;
    replaceWithProgram(programBesideTool(), handOffArguments(token, paths, QDir::currentPath()));
    return 1;
}

int openWith(const QStringList &paths)
{
    if (paths.isEmpty())
        replaceWithProgram(programBesideTool(), {});
    else
        replaceWithProgram(programBesideTool(),
                           handOffArguments(openWithToken.toString(), paths, QDir::currentPath()));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // Taken before QCoreApplication sees argv: it removes arguments it takes for its
    // own, and a file name may look like one of them.
    // A name that text cannot hold would name another file: it is left out, and said.
    const ArgumentText decoded = decodeArguments(argc, argv);
    for (const QString &refusal : decoded.refused)
        std::fprintf(stderr, "tavrinmc-menuext: %s\n", refusal.toLocal8Bit().constData());
    const QStringList &arguments = decoded.arguments;
    const QCoreApplication application(argc, argv);

    const QString mode = arguments.value(0);
    if (arguments.size() == 1 && mode == u"--register") {
        const QStringList failures = registerEntries(userDataFolder(), QCoreApplication::applicationFilePath());
        for (const QString &failure : failures)
            std::fprintf(stderr, "tavrinmc-menuext: %s\n", failure.toLocal8Bit().constData());
        return failures.isEmpty() ? 0 : 1;
    }
    if (arguments.size() == 1 && mode == u"--unregister")
        return unregisterEntries(userDataFolder()) ? 0 : 1;
    if (arguments.size() >= 2 && (mode == handOffPathsMode || mode == handOffUrisMode))
        return handOff(mode, arguments.sliced(1));
    if (mode == openWithMode)
        return openWith(arguments.sliced(1));

    std::fputs("usage: tavrinmc-menuext --register | --unregister\n"
               "       tavrinmc-menuext --hand-off <format token> <path>...\n"
               "       tavrinmc-menuext --hand-off-uris <format token> <file URI>...\n"
               "       tavrinmc-menuext --open-with [<path>...]\n",
               stderr);
    return 2;
}
