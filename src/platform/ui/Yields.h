#pragma once
#include <functional>

class QDialog;
class QWidget;

// The one rule for code that yields.  A command that lets the message loop run before it has
// ended (DoEvents, a progress status, a question or a standard dialog it waits on) does so inside
// a YieldScope.  While any scope is open:
//   - the windows take no user input (keys, clicks, the wheel, shortcuts, context menus, drops)
//     but the command's own Cancel and the question, dialog or popup menu the command opened
//     meanwhile; painting, timers and the like go on;
//   - a close asked for meanwhile (a window's close key or close box, the program's close) waits:
//     it is carried out once the command has ended and the loop it was started from is idle.
// Outside any scope, a modal window that is up keeps its modality against every sender of input.
// The click a button's access key gives it a moment after the key counts as input of that moment:
// while the button takes no input it waits, so that no command starts under a box not its own.
class YieldScope {
public:
    YieldScope();
    ~YieldScope();
    YieldScope(const YieldScope&) = delete;
    YieldScope& operator=(const YieldScope&) = delete;
};

// Shows `dialog` modally as a question of the running command, inside a YieldScope: the windows
// under it (its parent among them) take no input and do not close until the command has ended.
int ExecModal(QDialog& dialog);

// True while a command yields.
bool Yielding();

// `widget` and what lies in it take input while commands yield: the Cancel box of long runs, the
// buttons with which a dialog answers the run it waits on.
void AllowInputWhileYielding(QWidget* widget);

// `notice` is told of each close that waits for the running command to end.
void SetCloseWaitNotice(std::function<void(QWidget* closing)> notice);
