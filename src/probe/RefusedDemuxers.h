#pragma once

#include <QString>

// Demuxers that read further files or addresses named inside the file they are given
// (playlists, manifests, scripts, session descriptions). A file that one of them would
// read is never opened: its content would decide what else on the disk or network is
// read and converted. Returns why, in words, or an empty text when the demuxer is a
// plain media one. A demuxer name may list several names ("mov,mp4,m4a").
QString demuxerRefusal(const char *demuxerName);
