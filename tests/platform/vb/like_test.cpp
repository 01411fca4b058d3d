/*
 * Runs Like over a table of texts and patterns, then over case folding, malformed patterns and a
 * long text. Each table row is judged on its own, and the failure message prints the text and
 * pattern that disagreed. Calls without a third argument rely on the case-sensitive default.
 */
#include <gtest/gtest.h>

#include "platform/vb/VbError.h"
#include "platform/vb/VbLike.h"

namespace {

struct LikeCase {
    const char* text;
    const char* pattern;
    bool matches;
};

}  // namespace

TEST(Like, MatchesTheRunTimesWildcards)
{
    // A "!" negates a class only when it comes first with something after it: "[!A-Z]" rejects
    // "F", but "[!]" and "[a!c]" match a plain "!". An empty "[]" matches no character at all, so
    // "a[]b" fits "ab".
    const LikeCase cases[] = {
        {"", "", true},
        {"", "*", true},
        {"a", "", false},
        {"abc", "abc", true},
        {"abc", "ab", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"a1c", "a#c", true},
        {"abc", "a#c", false},
        {"rack's", "*ck*", true},
        {"KT7-W/L", "KT7-W*", true},
        {"KT7-B", "KT7-W*", false},
        {"aXbXc", "*X*X*", true},
        {"aXbc", "*X*X*", false},
        {"abcbcd", "*bcd", true},
        {"F", "[A-Z]", true},
        {"f", "[A-Z]", false},
        {"F", "[!A-Z]", false},
        {"1", "[!A-Z]", true},
        {"*", "[*]", true},
        {"a", "[*]", false},
        {"a*b", "a[*]b", true},
        {"?", "[?]", true},
        {"#", "[#]", true},
        {"[", "[[]", true},
        {"]", "]", true},
        {"-", "[a-]", true},
        {"-", "[-a]", true},
        {"!", "[!]", true},
        {"b", "[a!c]", false},
        {"!", "[a!c]", true},
        {"ab", "a[]b", true},
        {"x", "[a-cx-z]", true},
        {"d", "[a-cx-z]", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Like(c.text, c.pattern), c.matches) << c.text << " Like " << c.pattern;
}

TEST(Like, CaseInsensitiveFoldsLiteralsAndRanges)
{
    EXPECT_TRUE(Like("LZZIC A1", "*a1*", Qt::CaseInsensitive));
    EXPECT_FALSE(Like("LZZIC A1", "*a1*"));
    EXPECT_TRUE(Like("f", "[A-Z]", Qt::CaseInsensitive));
    EXPECT_FALSE(Like("f", "[!A-Z]", Qt::CaseInsensitive));
    EXPECT_TRUE(Like(QString::fromUtf16(u"\u00C9t\u00E9"), QString::fromUtf16(u"\u00E9T\u00C9"), Qt::CaseInsensitive));
}

TEST(Like, MalformedPatternRaisesInvalidPatternString)
{
    for (const char* pattern : {"[abc", "a[", "[z-a]"}) {
        // The error is caught by hand so that its number and text can be checked; without
        // ADD_FAILURE, a pattern that raised nothing would pass silently.
        try {
            Like("a", pattern);
            ADD_FAILURE() << pattern << " was accepted";
        } catch (const VbError& error) {
            EXPECT_EQ(error.Number, 93) << pattern;
            EXPECT_EQ(error.Description, "Invalid pattern string");
        }
    }
}

TEST(Like, ManyStarsOnALongTextStayFast)
{
    // Four stars over 20000 equal letters give a backtracking matcher a huge number of splits to
    // try before it can reject the final "c".
    const QString text = QString(20000, u'a') + u'b';
    EXPECT_FALSE(Like(text, "*a*a*a*a*c"));
    EXPECT_TRUE(Like(text, "*a*a*a*a*b"));
}
