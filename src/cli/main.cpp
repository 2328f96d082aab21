// tavrinmc-cli: converts files from a terminal, a script or a job runner with the
// catalogue, the settings and the engine of Tavrin Media Converter.
//
//   tavrinmc-cli [options] [--] FILE...
//   tavrinmc-cli --list-formats | --list-codecs FORMAT | --help | --version

#include "cli/ConsoleOutput.h"
#include "cli/ExitStatus.h"
#include "cli/TerminalProgram.h"
#include "platform/NameBytes.h"

#include <QCoreApplication>

#include <csignal>

int main(int argc, char *argv[])
{
    // Taken before Qt sees argv, each exactly as given, and Qt is shown none of them: a
    // file may be named like one of its options.
    const ArgumentText decoded = decodeArguments(argc, argv);
    // A name that text cannot hold would name another file.
    for (const QString &refusal : decoded.refused)
        writeLine(stderr, QStringLiteral("tavrinmc-cli: ") + refusal);
    if (!decoded.refused.isEmpty())
        return usageErrorStatus;
    // A reader that goes away (`| head`) must not end the program with its conversions
    // still running; writing to it then simply fails.
    std::signal(SIGPIPE, SIG_IGN);
    int qtArgc = 1;
    const QCoreApplication application(qtArgc, argv);
    return runTerminalProgram(decoded.arguments);
}
