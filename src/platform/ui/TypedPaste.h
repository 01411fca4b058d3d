#pragma once
#include <functional>

class QKeyEvent;
class QLineEdit;
class QString;
class QWidget;

// Editing keys of the platform that leave a text box's text as it is (select all, copy): they are
// no typing, and a key filter lets them reach the box untouched.
bool IsSelectOrCopyKey(const QKeyEvent* event);

// Gives a text box the rule its typed characters pass (it may change a character, or drop it by
// setting it to 0), so that whatever pastes into the box (its paste key, the Edit menu) takes the
// pasted characters as typed.  A later rule replaces an earlier one.
void SetTypingRule(QWidget& box, std::function<void(int& key)> rule);

// Puts the clipboard's text into a line or multi-line box (over its selection, at its caret) as if
// it were typed there: each character passes the box's typing rule, and the box's own length
// limit holds.  A single-line box takes no control character; a multi-line box takes tabs and
// line breaks (a CR LF pair as one break); a read-only box takes nothing.  False when `box` is no
// text box.
bool PasteAsTyped(QWidget& box);

// Puts a stored text into a line box whose typing is limited to `limit` characters (0: no limit of
// its own): a longer text, written by other means, is shown whole and kept whole, never cut; the
// user may shorten it but not lengthen it.
void SetTextWithinLimit(QLineEdit& box, const QString& text, int limit);
