#pragma once
#include <QtGlobal>
#include <functional>

#include "core/Commands.h"

class ChildWindow;
class QPlainTextEdit;
class QWidget;

// Text box helpers shared by every window that edits text in boxes.

// The Edit menu's undo, cut, copy, paste or clear on the window's focused text box; a locked or
// disabled box is only copied from.  Any other command does nothing.
void TxTBoxEdCmds(Command command, QWidget& window);
// Registers the Edit menu's commands of `window` as TxTBoxEdCmds on its focused box, each followed
// by `after` when given.
void RegisterTextBoxEditCommands(ChildWindow& window, const std::function<void()>& after = {});

// Holds a multi-line box to at most `maxLength` characters: what typing or pasting would add
// beyond that is refused, so the text before the caret stays as it was.
void XTextBoxLimit(QPlainTextEdit& box, int maxLength);
