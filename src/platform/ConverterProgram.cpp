/*
 * Tries the places in turn and returns at the first hit, with either the path or the failure
 * filled, not both. An explicit choice is final: when a bare name is not found, the later places
 * are not tried.
 */
#include "platform/ConverterProgram.h"

#include "platform/ProgramFolder.h"

#include <QStandardPaths>

namespace {

const QString programNames[] = {QStringLiteral("ffmpeg"), QStringLiteral("ffmpeg.exe")};

ConverterProgram found(const QString &path)
{
    return {path, QString()};
}

ConverterProgram notFound(const QString &failure)
{
    return {QString(), failure};
}

} // namespace

ConverterProgram findConverterProgram(const ConverterPlaces &places)
{
    if (!places.chosen.isEmpty()) {
        // A choice with a slash, such as "./ffmpeg", is taken as it stands; whether it exists is
        // not examined here.
        if (places.chosen.contains(u'/'))
            return found(places.chosen);
        const QString onSearchPath = QStandardPaths::findExecutable(places.chosen, places.searchPath);
        if (onSearchPath.isEmpty())
            return notFound(QStringLiteral("The converter program \"%1\" named by TAVRINMC_FFMPEG "
                                           "is not on the search path.").arg(places.chosen));
        return found(onSearchPath);
    }
    if (!places.programFolder.isEmpty()) {
        for (const QString &name : programNames) {
            // The list names this folder alone, so $PATH plays no part yet; "ffmpeg" wins over
            // "ffmpeg.exe" when both are there.
            const QString beside = QStandardPaths::findExecutable(name, {places.programFolder});
            if (!beside.isEmpty())
                return found(beside);
        }
    }
    // Here only the plain name is looked for, not "ffmpeg.exe".
    const QString onSearchPath = QStandardPaths::findExecutable(programNames[0], places.searchPath);
    if (!onSearchPath.isEmpty())
        return found(onSearchPath);
    return notFound(QStringLiteral("The converter program ffmpeg was not found: TAVRINMC_FFMPEG "
                                   "is not set, there is no ffmpeg in \"%1\" and none on the "
                                   "search path.").arg(places.programFolder));
}

ConverterProgram findConverterProgram()
{
    ConverterPlaces places;
    places.chosen = qEnvironmentVariable("TAVRINMC_FFMPEG");
    places.programFolder = runningProgramFolder();
    return findConverterProgram(places);
}
