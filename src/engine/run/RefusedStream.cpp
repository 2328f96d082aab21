#include "engine/run/RefusedStream.h"

#include "text/OutputText.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Muxers that look up a tag for each codec (MP4, M4A, MOV, AVI, ...).
const QRegularExpression noCodecTag(QStringLiteral(R"(Could not find tag for codec (\S+) in stream #\d+)"));
// Matroska names a subtitle codec it does not take by ffmpeg's number for it.
const QRegularExpression unsupportedSubtitle(QStringLiteral(R"(Subtitle codec (\d+) is not supported)"));

struct NumberedCodec
{
    int number;
    QStringView name;
};

// The subtitle codecs that sources bring and Matroska does not take, by ffmpeg's number.
constexpr NumberedCodec numberedSubtitleCodecs[] {
    {94213, u"mov_text"}, // MP4's timed text
};

QString subtitleCodecName(int number)
{
    for (const NumberedCodec &codec : numberedSubtitleCodecs) {
        if (codec.number == number)
            return codec.name.toString();
    }
    return QStringLiteral("subtitle codec number %1").arg(number);
}

} // namespace

std::optional<QString> refusedStreamText(QByteArrayView converterOutput, QStringView outputPath)
{
    const QString output = decodeOutputText(converterOutput);
    const QString extension = QFileInfo(outputPath.toString()).suffix();
    if (const QRegularExpressionMatch match = noCodecTag.match(output); match.hasMatch()) {
        return QStringLiteral("The .%1 container cannot hold \"%2\" streams: choose a codec that converts the "
                              "stream, or another format.")
            .arg(extension, match.captured(1));
    }
    // Subtitles have no codec to choose in the panel.
    if (const QRegularExpressionMatch match = unsupportedSubtitle.match(output); match.hasMatch()) {
        return QStringLiteral("The .%1 container cannot hold \"%2\" subtitles as they are: choose another format.")
            .arg(extension, subtitleCodecName(match.captured(1).toInt()));
    }
    return std::nullopt;
}
