#pragma once

#include "engine/command/StructuredCommand.h"

// Whether a command copies the video, or any picture or sound, as it is rather than
// encoding it: its encoder is "copy", or its format asks for copies ("matroska -codec
// copy"). A copied stream takes no filter and starts at a keyframe.
bool copiesVideo(const StructuredCommand &command);
bool copiesAudio(const StructuredCommand &command);
bool copiesVideoOrAudio(const StructuredCommand &command);
