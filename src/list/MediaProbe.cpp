#include "list/MediaProbe.h"

#include "platform/ChildRunner.h"
#include "platform/ConverterProgram.h"
#include "text/DecimalText.h"
#include "text/OutputText.h"

#include <QStringTokenizer>

namespace {

constexpr qsizetype longestDuration = 10;

using namespace std::chrono_literals;
constexpr std::chrono::milliseconds probeTimeLimit = 30s;

// The start of the first line that, after its leading blanks, begins "Stream #";
// -1 when there is none. Current ffmpeg indents these lines by two blanks, older
// builds by four.
qsizetype firstStreamLine(QByteArrayView output)
{
    constexpr QByteArrayView marker = "Stream #";
    for (qsizetype at = output.indexOf(marker); at >= 0; at = output.indexOf(marker, at + 1)) {
        qsizetype lineStart = at;
        while (lineStart > 0 && output[lineStart - 1] == ' ')
            --lineStart;
        if (lineStart == 0 || output[lineStart - 1] == '\n')
            return lineStart;
    }
    return -1;
}

// The input's own "Duration: " line, two blanks from a line's start: a tag's text that
// holds those words is never at a line's start, since ffmpeg puts each tag line behind
// the tag's name or the padding for it. -1 when there is none.
qsizetype inputDurationLine(QByteArrayView output)
{
    constexpr QByteArrayView marker = "  Duration: ";
    for (qsizetype at = output.indexOf(marker); at >= 0; at = output.indexOf(marker, at + 1)) {
        if (at == 0 || output[at - 1] == '\n')
            return at;
    }
    return -1;
}

} // namespace

ProbeResult probeMedia(const QString &path, std::stop_token stop)
{
    const ConverterProgram program = findConverterProgram();
    if (program.path.isEmpty())
        return {};
    // Given the input alone, ffmpeg describes the file and stops.
    return analyseProbeOutput(runCapturedChild(program.path, {QStringLiteral("-i"), path}, probeCaptureCapacity,
                                               std::move(stop), QDeadlineTimer(probeTimeLimit)));
}

ProbeResult analyseProbeOutput(QByteArrayView output)
{
    const qsizetype marker = inputDurationLine(output);
    if (marker < 0)
        return {};
    const qsizetype durationStart = marker + QByteArrayView("  Duration: ").size();
    const qsizetype fullStop = output.indexOf('.', durationStart);
    if (fullStop < 0 || fullStop - durationStart > longestDuration)
        return {};

    ProbeResult result;
    result.durationText = decodeOutputText(output.sliced(durationStart, fullStop - durationStart));

    const qsizetype streams = firstStreamLine(output);
    if (streams < 0)
        return result;
    const qsizetype complaint = output.indexOf("At least", streams);
    if (complaint < 0)
        return result;
    result.mediaInfo = decodeOutputText(output.sliced(streams, complaint - streams));
    return result;
}

bool describesAudio(QStringView mediaInfo)
{
    for (QStringView line : QStringTokenizer(mediaInfo, u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u"Stream #") && line.contains(u": Audio: "))
            return true;
    }
    return false;
}

quint32 durationToSeconds(QStringView durationText)
{
    // Kept to 32 bits as the row stores it.
    return quint32(readClockSeconds(durationText));
}
