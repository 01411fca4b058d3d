#pragma once
#include <QtGlobal>

class QPlainTextEdit;
class QWidget;

// Text box helpers shared by every window that edits text in boxes.

// Edit 0 undo, 2 cut, 3 copy, 4 paste and 5 clear on the window's focused text box; a locked or
// disabled box is only copied from.
void TxTBoxEdCmds(qint16 command, QWidget& window);

// Holds a multi-line box to at most `maxLength` characters: what typing or pasting would add
// beyond that is refused, so the text before the caret stays as it was.
void XTextBoxLimit(QPlainTextEdit& box, int maxLength);
