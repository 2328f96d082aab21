/*
 * Builds the plain text of the two catalogue listings and changes nothing. Both ask codecRefusal
 * what the converter cannot do and put its reason at the end of the line. formatListing asks once
 * for each format; codecListing goes through codecLines, which walks one codec list by position
 * and serves video and audio alike.
 */
#include "cli/CatalogueListing.h"

#include "catalogue/CodecLookup.h"
#include "catalogue/OutputFormats.h"
#include "cli/ShellQuoting.h"
#include "engine/converter/ConverterAdaptation.h"

namespace {

QString cannotText(const QString &refusal)
{
    return refusal.isEmpty() ? QString() : QStringLiteral("  (cannot: %1)").arg(refusal);
}

// The levels belong to the format's own video options, so audio and show-all positions get no
// text. The list is tested for emptiness first because front() and back() need at least one level.
QString qualityText(StreamKind kind, int formatIndex, bool showAll, int position)
{
    const VideoOptions *video = kind == StreamKind::Video && !showAll ? videoOptionsAt(formatIndex, position) : nullptr;
    if (video == nullptr || video->qualityLevels.empty())
        return {};
    return QStringLiteral("  (quality %1 to %2, --quality)")
        .arg(video->qualityLevels.front(), video->qualityLevels.back());
}

QString codecLines(StreamKind kind, int formatIndex, bool showAll, const ConverterCapabilities &converter)
{
    const int size = codecListSize(kind, formatIndex, showAll);
    const int preselected = preselectedCodecPosition(kind, formatIndex, showAll);
    QString lines;
    for (int position = 0; position < size; ++position) {
        // The last arg() fills %3 and %4 in one pass, so a percent sign in the first text is not
        // taken for the place of the second.
        lines += QStringLiteral("  %1 %2%3%4\n")
                     .arg(position == preselected ? QStringLiteral("*") : QStringLiteral(" "))
                     .arg(codecLabel(kind, formatIndex, showAll, position))
                     .arg(qualityText(kind, formatIndex, showAll, position),
                          cannotText(codecRefusal(kind, formatIndex, showAll, position, converter)));
    }
    return lines;
}

} // namespace

QString formatListing(const ConverterCapabilities &converter)
{
    QString lines;
    for (int index = 0; index < outputFormatCount; ++index) {
        // A format whose muxer is missing refuses even "Default".
        const QString refusal = codecRefusal(StreamKind::Video, index, false, 0, converter);
        // A negative width pads on the right: the entry fills at least 44 columns so that the
        // arguments line up, and a longer one is not cut.
        lines += QStringLiteral("%1  %2  %3%4\n")
                     .arg(index, 2)
                     .arg(formatListText(index), -44)
                     .arg(shellQuoted(outputFormats[std::size_t(index)].formatArgument.toString()),
                          cannotText(refusal));
    }
    return lines;
}

QString codecListing(int formatIndex, bool showAll, const ConverterCapabilities &converter)
{
    return QStringLiteral("%1\nVideo codecs:\n%2Audio codecs:\n%3")
        .arg(formatListText(formatIndex), codecLines(StreamKind::Video, formatIndex, showAll, converter),
             codecLines(StreamKind::Audio, formatIndex, showAll, converter));
}
