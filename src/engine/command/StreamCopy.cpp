/*
 * Decides from a command's fields alone whether a picture or sound is copied. A stream counts as
 * copied when its encoder is named "copy", or when the muxer's options or the kept-stream options
 * give "copy" to a switch that covers it.
 */
#include "engine/command/StreamCopy.h"

#include <algorithm>
#include <initializer_list>

namespace {

bool isCopy(const std::optional<ConverterComponent> &encoder)
{
    return encoder && encoder->name == streamCopyName;
}

// Whether the options give one of the switches the value "copy".
bool asksCopy(const QStringList &options, std::initializer_list<QStringView> switches)
{
    // Stops one short of the end, since a switch written last has no value after it to compare.
    for (qsizetype i = 0; i + 1 < options.size(); ++i) {
        if (options.at(i + 1) == streamCopyName && std::ranges::find(switches, options.at(i)) != switches.end())
            return true;
    }
    return false;
}

bool formatAsksCopy(const StructuredCommand &command, std::initializer_list<QStringView> switches)
{
    return asksCopy(command.muxer.options, switches) || asksCopy(command.keptStreams, switches);
}

} // namespace

bool copiesVideo(const StructuredCommand &command)
{
    return isCopy(command.video.encoder) || formatAsksCopy(command, {u"-codec", u"-c", u"-vcodec", u"-c:v"});
}

bool copiesAudio(const StructuredCommand &command)
{
    return isCopy(command.audio.encoder) || formatAsksCopy(command, {u"-codec", u"-c", u"-acodec", u"-c:a"});
}

bool copiesVideoOrAudio(const StructuredCommand &command)
{
    return copiesVideo(command) || copiesAudio(command);
}
