#pragma once

#include <QByteArray>

// What Debian 12's ffmpeg 5.1 prints for "-hide_banner -h muxer=gif".
inline const QByteArray debianGifMuxerHelp = R"(Muxer gif [CompuServe Graphics Interchange Format (GIF)]:
    Common extensions: gif.
    Mime type: image/gif.
    Default video codec: gif.
GIF muxer AVOptions:
  -loop              <int>        E.......... Number of times to loop the output: -1 - no loop, 0 - infinite loop (from -1 to 65535) (default 0)
  -final_delay       <int>        E.......... Force delay (in centiseconds) after the last frame (from -1 to 65535) (default -1)
)";
