#pragma once
#include <QString>

// Counts the matches of a pattern in a text.  Set `Pattern` (a regular expression; a character
// without special meaning, such as a carriage return, matches itself) and `Text`; `MatchCount`
// is then the number of matches, which do not overlap, and `Error` is true when the pattern is
// not a valid expression (the count is then 0).
class StringPattern {
public:
    void SetPattern(const QString& pattern);
    const QString& Pattern() const { return m_pattern; }

    void SetText(const QString& text);
    const QString& Text() const { return m_text; }

    int MatchCount() const { return m_matchCount; }
    bool Error() const { return m_error; }

private:
    void match();

    QString m_pattern;
    QString m_text;
    int m_matchCount = 0;
    bool m_error = false;
};
