#include "engine/run/ConversionVerdict.h"

#include "text/OutputText.h"

#include <cstring>

namespace {

// The banner of the ffmpeg builds the program was first made for ends here.
constexpr QByteArrayView bannerEnd = "mingw32-2)";

// What follows ffmpeg's last progress line, when anything does: a complaint read in the
// same chunk as the progress line before it must not depend on how the pipe split them.
QByteArrayView afterLastProgressLine(QByteArrayView chunk)
{
    for (qsizetype at = chunk.lastIndexOf('\r'); at >= 0; at = chunk.first(at).lastIndexOf('\r')) {
        if (at + 1 < chunk.size() && chunk.at(at + 1) == '\n')
            continue; // a line ended the DOS way, not a progress line
        const QByteArrayView after = chunk.sliced(at + 1);
        return after.trimmed().isEmpty() ? chunk : after;
    }
    return chunk;
}

QString lastWords(QByteArrayView lastChunk)
{
    const qsizetype banner = lastChunk.indexOf(bannerEnd);
    return decodeOutputText(afterLastProgressLine(banner < 0 ? lastChunk : lastChunk.sliced(banner + bannerEnd.size())));
}

QString howItEnded(const ChildExit &exit)
{
    if (!exit.exitedNormally) {
        return QStringLiteral("ffmpeg was stopped by signal %1 (%2) before it finished.")
            .arg(exit.signal)
            .arg(QString::fromLocal8Bit(::strsignal(exit.signal)));
    }
    if (exit.exitStatus != 0)
        return QStringLiteral("ffmpeg ended with exit status %1 before it finished.").arg(exit.exitStatus);
    return QStringLiteral("ffmpeg ended without converting anything.");
}

} // namespace

ConversionOutcome finishConversion(QByteArrayView lastChunk, bool progressSeen, const ChildExit &exit)
{
    if (progressSeen && exit.succeeded())
        return {RowState::Completed, QString()};
    const QString words = lastWords(lastChunk);
    // ffmpeg's complaint explains a conversion that never began; anything else, a
    // progress line last of all for one, needs saying how ffmpeg ended.
    if (!progressSeen && exit.exitedNormally && !words.trimmed().isEmpty())
        return failedConversion(words);
    if (words.trimmed().isEmpty())
        return failedConversion(howItEnded(exit));
    return failedConversion(howItEnded(exit) + u'\n' + words);
}
