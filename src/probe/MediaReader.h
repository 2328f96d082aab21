#pragma once

#include "media/MediaRecord.h"

// Reads one local file with libavformat into its record, as `ffmpeg -i` would describe it,
// and with the same refusals the conversion's command line makes: no protocol but plain
// files, no demuxer that reads further files (RefusedDemuxers.h), no image sequence by
// pattern. Sets libav's log up for itself on first use; not for several threads at once.
MediaRecord readMedia(const QString &path);
