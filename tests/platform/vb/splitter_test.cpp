/*
 * Checks how FieldSplitter cuts a line at a separator and how StringPattern counts matches. A
 * splitter keeps both its separator and its line, so setting either one decides the fields that NF
 * and Field then report.
 */
#include <gtest/gtest.h>

#include "platform/vb/FieldSplitter.h"
#include "platform/vb/StringPattern.h"

namespace {

struct SplitCase {
    const char* separator;
    const char* line;
    QStringList fields;
};

// Fields count from 1 to NF inclusive, so the loop starts at 1.
QStringList fieldsOf(const FieldSplitter& splitter)
{
    QStringList fields;
    for (int i = 1; i <= splitter.NF(); ++i)
        fields << splitter.Field(i);
    return fields;
}

}  // namespace

TEST(FieldSplitter, EverySeparatorStartsAField)
{
    const SplitCase cases[] = {
        {"|", "V|SDI|10", {"V", "SDI", "10"}},
        {"|", "a||b", {"a", "", "b"}},
        {"|", "a|b|", {"a", "b", ""}},
        {"|", "|", {"", ""}},
        {"|", "", {""}},
        {"|", "no separator", {"no separator"}},
        {"^", "-1^Arial^8^0", {"-1", "Arial", "8", "0"}},
        {"\r", "c:/a.pdf\rhttp://x\r", {"c:/a.pdf", "http://x", ""}},
        {"::", "a::b:c", {"a", "b:c"}},
        {"", "a|b", {"a|b"}},
    };
    // One splitter serves all rows, so fields left over from a longer line would show up in the
    // next row.
    FieldSplitter splitter;
    for (const auto& c : cases) {
        splitter.SetFS(c.separator);
        splitter.SetVal(c.line);
        EXPECT_EQ(fieldsOf(splitter), c.fields) << c.line;
    }
}

TEST(FieldSplitter, ANewSplitReplacesTheLastAndOutOfRangeFieldsAreEmpty)
{
    FieldSplitter splitter;
    splitter.SetFS("|");
    splitter.SetVal("a^b|c");
    // Changing the separator splits the held line again: "a^b|c" was "a^b" and "c", and is now "a"
    // and "b|c".
    splitter.SetFS("^");
    EXPECT_EQ(splitter.NF(), 2);
    EXPECT_EQ(splitter.Field(2), "b|c");
    EXPECT_EQ(splitter.Field(0), "");
    EXPECT_EQ(splitter.Field(3), "");
}

TEST(StringPattern, CountsMatchesAndReportsBadPatterns)
{
    StringPattern pattern;
    pattern.SetPattern("\r");
    pattern.SetText("1\t2\r3\t4\r");
    EXPECT_EQ(pattern.MatchCount(), 2);
    EXPECT_FALSE(pattern.Error());
    pattern.SetText("no rows");
    EXPECT_EQ(pattern.MatchCount(), 0);
    pattern.SetText("");
    EXPECT_EQ(pattern.MatchCount(), 0);
    // A pattern that does not compile sets Error and counts as no matches.
    pattern.SetPattern("(");
    EXPECT_TRUE(pattern.Error());
    EXPECT_EQ(pattern.MatchCount(), 0);
}
