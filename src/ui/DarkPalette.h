#pragma once

#include <QPalette>

// The palette of the windows when the desktop is dark: dark grounds, light text, and a
// highlight that selected rows and progress bars share, with text readable on each.
QPalette darkPalette();
