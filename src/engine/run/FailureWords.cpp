#include "engine/run/FailureWords.h"

#include "engine/run/RefusedStream.h"
#include "text/OutputText.h"

namespace {

// A complaint of ffmpeg's and what it means. "%1" in the words stands for what ffmpeg
// names before the complaint on its line ("clip.avi: No such file or directory").
struct RecognisedComplaint
{
    QStringView complaint;
    QStringView words;
};

// Searched in order: the first one that ffmpeg's text holds explains the failure.
constexpr RecognisedComplaint recognisedComplaints[] {
    {u"No space left on device", u"The disk is full."},
    {u"Disk quota exceeded", u"The disk is full: the user's quota is used up."},
    {u"File too large", u"The disk is full: the output grew past the largest file allowed here."},
    {u"Unknown encoder", u"This ffmpeg has no encoder for the chosen codec."},
    {u"Encoder not found", u"This ffmpeg has no encoder for the chosen codec."},
    {u"No such file or directory", u"No such file: \"%1\"."},
    {u"Permission denied", u"Permission denied: \"%1\"."},
    {u"Invalid data found when processing input", u"The source is not media that ffmpeg can read."},
};

// What the line names before ": complaint", or the whole line's start when it names nothing.
QString namedBefore(QStringView text, qsizetype complaintAt)
{
    const qsizetype lineStart = std::max(text.lastIndexOf(u'\n', complaintAt), text.lastIndexOf(u'\r', complaintAt)) + 1;
    QStringView named = text.sliced(lineStart, complaintAt - lineStart).trimmed();
    if (named.endsWith(u':'))
        named.chop(1);
    return named.toString();
}

} // namespace

std::optional<QString> failureInWords(QByteArrayView converterOutput, QStringView outputPath)
{
    if (std::optional<QString> refused = refusedStreamText(converterOutput, outputPath))
        return refused;
    const QString text = decodeOutputText(converterOutput);
    for (const RecognisedComplaint &recognised : recognisedComplaints) {
        const qsizetype at = text.indexOf(recognised.complaint);
        if (at < 0)
            continue;
        QString words = recognised.words.toString();
        return words.contains(u"%1") ? words.arg(namedBefore(text, at)) : words;
    }
    return std::nullopt;
}

QString explainedFailure(const QString &errorText, QByteArrayView converterOutput, QStringView outputPath)
{
    const std::optional<QString> words = failureInWords(converterOutput, outputPath);
    if (!words)
        return errorText;
    return *words + u'\n' + errorText;
}
