#pragma once

class QWidget;

// Shows a child window's frame in the main window's area and makes it the active one: maximised
// while the other child windows are, so that opening one never restores and cascades the others.
// A frame outside any area is shown and activated.
void XShowChildFrame(QWidget* frame);
