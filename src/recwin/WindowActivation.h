#pragma once
#include <functional>

class QWidget;

// Where a window hears of its activation: only from its frame in the main window's area, or also
// from its own activation while it stands alone (a window with no frame).
enum class ActivationFrom { Frame, FrameOrStandalone };

// Calls `catchUp` each time `window` becomes the active window, as `from` says, as the user's
// action "Show <window title>" unless an action runs.
void ActivationWatch(QWidget& window, std::function<void()> catchUp,
                     ActivationFrom from = ActivationFrom::FrameOrStandalone);
