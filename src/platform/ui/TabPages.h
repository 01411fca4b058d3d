#pragma once

class QTabWidget;

// Shows or hides page `index` of `tabs`.  A hidden page is also disabled: the tab widget's
// Ctrl+Tab and Ctrl+Shift+Tab pass over disabled pages only, and would otherwise bring a hidden
// page up with its controls.
void SetTabShown(QTabWidget& tabs, int index, bool shown);
