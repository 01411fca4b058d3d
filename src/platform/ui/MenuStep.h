#pragma once

class QAction;
class QMenu;
class QPoint;

// A popup menu that a command shows and waits on is a step of that command, as a question is
// (platform/ui/Yields.h).

// Shows `menu` at `at` and waits until it closes, inside a YieldScope: the windows under it take
// no input and a close asked for meanwhile (of the window it came from, of the program) waits
// for the command.  A menu is up once at a time: asked for again while it is up, it is not shown
// again.  The item chosen (by a click, a key or its action triggered), or null when none was,
// when the menu was already up, or when the window the menu was asked from (that of the focus,
// or the modal box) went away meanwhile.
QAction* ExecPopupMenu(QMenu& menu, const QPoint& at);

// True while `menu` is shown: a command that fills it first leaves the items of the command it
// is up for as they are, and shows nothing.
bool PopupMenuUp(const QMenu& menu);
