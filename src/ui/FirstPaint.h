#pragma once

#include <QWidget>

#include <chrono>
#include <functional>

// Runs work that the user does not see yet once the window has painted for the first
// time, so that it does not compete with the window's start for the processor. A window
// that is never painted (started minimised, or on a workspace not shown) does not hold
// the work back longer than the latest delay.
void whenFirstPainted(QWidget &window, std::function<void()> work,
                      std::chrono::milliseconds latest = std::chrono::seconds(1));
