#pragma once

class QWidget;

// The main window's size is kept in the profile store from one start of the program to
// the next.

// Sizes the window as it was when it was last closed: maximised, or at the size it had,
// at least its minimum size and at most its screen's room. Without a kept size it stays
// as it is.
void restoreWindowSize(QWidget &window);

// Keeps the window's size, and whether it is maximised, for the next start.
void keepWindowSize(const QWidget &window);
