#pragma once
#include <functional>

class QWidget;

// Where a window hears of its activation: only from its frame in the main window's area, or also
// from its own activation while it stands alone (a window with no frame).
enum class ActivationFrom { Frame, FrameOrStandalone };

// Calls `activated` each time `window` becomes the active window, as `from` says.
void ActivationWatch(QWidget& window, std::function<void()> activated,
                     ActivationFrom from = ActivationFrom::FrameOrStandalone);
