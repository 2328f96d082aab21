#include "engine/ConversionVerdict.h"

#include "text/OutputText.h"

#include <cstring>

namespace {

// The banner of the ffmpeg builds the program was first made for ends here.
constexpr QByteArrayView bannerEnd = "mingw32-2)";

QString lastWords(QByteArrayView lastChunk)
{
    const qsizetype banner = lastChunk.indexOf(bannerEnd);
    return decodeOutputText(banner < 0 ? lastChunk : lastChunk.sliced(banner + bannerEnd.size()));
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
