#pragma once

#include <Qt>

class QWidget;

// The window flag of a child frame with a fixed border: the user cannot drag its size, yet
// maximised beside the other child windows it fills the area as they do, where a fixed size
// would keep it small in a corner and leave the others restored behind it.
inline constexpr Qt::WindowType kFixedChildBorder = Qt::MSWindowsFixedSizeDialogHint;

// Shows a child window's frame in the main window's area and makes it the active one: maximised
// while the other child windows are, so that opening one never restores and cascades the others.
// A frame outside any area is shown and activated.
void XShowChildFrame(QWidget* frame);
