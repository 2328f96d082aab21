/*
 * Compares the names a demuxer goes by with a fixed table and words the refusal from the first
 * entry that matches, so the answer rests on the name alone and a demuxer absent from the table
 * passes.
 */
#include "probe/RefusedDemuxers.h"

#include <QLatin1StringView>

#include <array>

namespace {

struct RefusedDemuxer
{
    QLatin1StringView name;
    // Completes the sentence "The file is ...", so it carries its own article.
    QLatin1StringView what;
};

// An alias needs a row of its own, since names are compared whole and with their case: the row
// "hls" does not cover "applehttp".
constexpr std::array refusedDemuxers {
    RefusedDemuxer {QLatin1StringView("hls"), QLatin1StringView("an HLS playlist")},
    RefusedDemuxer {QLatin1StringView("applehttp"), QLatin1StringView("an HLS playlist")},
    RefusedDemuxer {QLatin1StringView("dash"), QLatin1StringView("a DASH manifest")},
    RefusedDemuxer {QLatin1StringView("concat"), QLatin1StringView("a concatenation list")},
    RefusedDemuxer {QLatin1StringView("ffconcat"), QLatin1StringView("a concatenation list")},
    RefusedDemuxer {QLatin1StringView("tee"), QLatin1StringView("a list of outputs")},
    RefusedDemuxer {QLatin1StringView("imf"), QLatin1StringView("an IMF composition playlist")},
    RefusedDemuxer {QLatin1StringView("sdp"), QLatin1StringView("a session description")},
    RefusedDemuxer {QLatin1StringView("rtsp"), QLatin1StringView("a streaming session")},
    RefusedDemuxer {QLatin1StringView("rtp"), QLatin1StringView("a streaming session")},
    RefusedDemuxer {QLatin1StringView("sap"), QLatin1StringView("a streaming announcement")},
    RefusedDemuxer {QLatin1StringView("avisynth"), QLatin1StringView("an AviSynth script")},
    RefusedDemuxer {QLatin1StringView("vapoursynth"), QLatin1StringView("a VapourSynth script")},
};

} // namespace

QString demuxerRefusal(const char *demuxerName)
{
    const QLatin1StringView names(demuxerName);
    // The table is the outer loop, so its order and not that of the given list picks the wording:
    // "applehttp,hls" is refused as hls.
    for (const RefusedDemuxer &refused : refusedDemuxers) {
        // A name is found at any place in the list, but a mere part of a longer name does not
        // match.
        for (const QLatin1StringView name : names.tokenize(QLatin1Char(',')))
            if (name == refused.name)
                return QStringLiteral("The file is %1 (%2), which would read other files or addresses; only media "
                                      "files are read.")
                    .arg(refused.what, refused.name);
    }
    return {};
}
