#pragma once

#include "WindowUnderTest.h"

#include <QString>

// A choice of the option panel as the conversion tables write it: "preselection" (the
// format picked, its codecs as the panel preselects them), or "video N" / "audio N"
// (position N of that codec list picked after the format). Makes it in the window's panel
// as the user does and returns what the panel then shows: the codec's label, or for a
// preselection the video and the audio codec's labels joined by " + ".
QString makePanelChoice(WindowUnderTest &w, int format, const QString &choice);
