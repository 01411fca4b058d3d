/*
 * Checks that Trim, LTrim and RTrim strip spaces from both ends, the left or the right, and leave
 * other white space alone.
 */
#include <gtest/gtest.h>

#include "platform/vb/VbString.h"

namespace {

struct TrimCase {
    const char* text;
    const char* trim;
    const char* ltrim;
    const char* rtrim;
};

}  // namespace

TEST(Trim, RemovesBlanksOnly)
{
    // In the last row the tab and line break stay, and shield nothing outside them.
    const TrimCase cases[] = {
        {"", "", "", ""},
        {"   ", "", "", ""},
        {"  a b  ", "a b", "a b  ", "  a b"},
        {" \tx\r\n ", "\tx\r\n", "\tx\r\n ", " \tx\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Trim(c.text).toStdString(), c.trim) << '"' << c.text << '"';
        EXPECT_EQ(LTrim(c.text).toStdString(), c.ltrim) << '"' << c.text << '"';
        EXPECT_EQ(RTrim(c.text).toStdString(), c.rtrim) << '"' << c.text << '"';
    }
}
