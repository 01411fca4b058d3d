#pragma once
#include <QString>

// The Like operator: does `text` match `pattern` as a whole?
//   ?        any one character
//   *        any run of characters, the empty run included
//   #        any one digit 0-9
//   [abc]    any one character of the list; ranges such as [a-z] (ascending bounds)
//   [!abc]   any one character not in the list
// Inside brackets every other character is literal, so [*], [?], [#] and [[] match the
// character itself; a '-' first or last in a list and a '!' not first are literal too; "[]"
// matches nothing (it stands for the empty text).  An unclosed '[' or a descending range raises
// VbError 93 "Invalid pattern string".  Case-insensitive comparison is what a text compare
// and the database engine's LIKE use.
bool Like(const QString& text, const QString& pattern, Qt::CaseSensitivity cs = Qt::CaseSensitive);
