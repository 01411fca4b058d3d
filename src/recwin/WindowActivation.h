#pragma once
#include <functional>

class QWidget;

// Calls `activated` each time `window` becomes the active window: told by its frame in the main
// window's area, or, standing alone, by its own activation.
void ActivationWatch(QWidget& window, std::function<void()> activated);
