#pragma once
#include <QList>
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

// A pattern of the Like operator read once, for many texts to be matched against it.
class LikePattern {
public:
    // Raises VbError 93 as Like does.
    explicit LikePattern(const QString& pattern);
    bool matches(const QString& text, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;

    struct CharRange {
        QChar first;
        QChar last;
    };
    // One position of the pattern.
    struct Item {
        enum Kind { Literal, AnyChar, Digit, AnyRun, CharClass } kind = Literal;
        QChar literal;
        QList<CharRange> ranges;  // CharClass only
        bool negated = false;     // CharClass only
    };

private:
    QList<Item> items_;
};
