#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// A container that cannot hold a stream's codec makes ffmpeg give up before it converts
// anything; most often the stream is copied as it is ("Direct Stream Copy", or a format
// that copies everything). ffmpeg names the codec in a line of its own, which the lines
// after it push out of sight.
//
// The text for the user that names the codec and the container, the container by the
// extension of the output path ("The .m4a container cannot hold ..."): for a codec the
// panel can convert the stream from, or for subtitles, which only another format can
// take. None when ffmpeg's output tells of no such refusal.
std::optional<QString> refusedStreamText(QByteArrayView converterOutput, QStringView outputPath);
