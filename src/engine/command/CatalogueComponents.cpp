/*
 * Turns the catalogue's one-text entries into a name with a list of options, the form in which a
 * structured command holds its muxer and encoders.
 */
#include "engine/command/CatalogueComponents.h"

#include "catalogue/OutputFormats.h"

namespace {

// Split at every single blank, empty parts kept, so that the text can be shown as written.
ConverterComponent readComponent(QStringView text)
{
    QStringList parts = text.toString().split(u' ');
    // Braces evaluate from left to right, so the name is already taken off when parts is read as
    // the options: "dvvideo -target pal-dv " gives "dvvideo" with "-target", "pal-dv" and an empty
    // last part.
    return {parts.takeFirst(), parts};
}

} // namespace

ConverterComponent formatMuxer(int formatIndex)
{
    if (!isValidFormatIndex(formatIndex))
        return {};
    return readComponent(outputFormats[std::size_t(formatIndex)].formatArgument);
}

QStringList formatKeptStreams(int formatIndex)
{
    if (!isValidFormatIndex(formatIndex))
        return {};
    return outputFormats[std::size_t(formatIndex)].keptStreams.toString().split(u' ', Qt::SkipEmptyParts);
}

std::optional<ConverterComponent> codecComponent(QStringView argument)
{
    if (argument.isEmpty())
        return std::nullopt;
    return readComponent(argument);
}

std::optional<ConverterComponent> codecEncoder(StreamKind kind, int formatIndex, bool showAll, int position)
{
    return codecComponent(codecArgument(kind, formatIndex, showAll, position).value_or(QStringView()));
}
