#pragma once

#include "list/ConversionRow.h"
#include "platform/ChildRunner.h"

#include <QByteArrayView>

// How a conversion ended, from how its ffmpeg ended and what it printed last.
//
// It is Completed only when ffmpeg reported progress and then exited by itself with
// status 0. Otherwise it failed, and the error text says why:
// - ffmpeg's last words when it never got as far as converting: what followed the
//   banner when the chunk holds the banner's end, otherwise the whole last chunk;
// - when it was ended by a signal, or stopped after it had begun converting, a line that
//   says so first, then its last words.
ConversionOutcome finishConversion(QByteArrayView lastChunk, bool progressSeen, const ChildExit &exit);
