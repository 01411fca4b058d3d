#pragma once
#include <QKeySequence>

class QAction;
class QMdiSubWindow;

// The key that closes a child window through its frame's own menu: Ctrl+F4 whatever key scheme
// the platform follows (the X11 scheme gives the frame's Close Ctrl+W alone).
QKeySequence ChildCloseKey();

// The item of `frame`'s own menu that closes it, told by the close keys it carries; null when the
// frame has no menu or the item carries none.
QAction* FrameCloseItem(const QMdiSubWindow& frame);
