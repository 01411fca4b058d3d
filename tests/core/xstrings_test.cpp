/*
 * Checks the text helpers: number parsing, key filters, cleaning of text to be stored, replacing,
 * extensions and a folder fallback. Some return their result, others change an argument in place
 * or set a flag beside it, so the loops work on copies and start flags and texts from a wrong
 * value to catch a helper that writes nothing. Only the folder test needs the disk.
 */
#include <QDir>
#include <gtest/gtest.h>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_System.h"
#include "core/data/M_XStrings.h"
#include "support/ProgramFolder.h"

namespace {

struct HexCase {
    const char* text;
    qint32 mask;
    qint32 expected;
};

// The two flags say whether each filter leaves the code alone; a dropped key becomes 0.
struct KeyFilterCase {
    int code;
    bool digitsOnlyKeeps;
    bool filterInvalidKeeps;
};

struct EditKeyCase {
    int code;
    qint16 after;
    bool editKey;
};

struct FilterInvalidCase {
    QString text;
    bool filter;
    QString expected;
};

struct BadFileCharsCase {
    const char* name;
    bool acceptable;
    const char* found;
};

struct StrEditCase {
    const char* text;
    const char* find;
    const char* replacement;
    qint16 maxLength;
    bool found;
    const char* result;
};

struct ChangeExtCase {
    const char* path;
    const char* expected;
};

TEST(XStrHexToNum, ReadsUpToEightHexDigits)
{
    // Text that is no hex number of one to eight digits gives the default, here -7, and the mask
    // is not applied to it: "1A " with blanks is fine, "1G" is not. The mask cuts a good result:
    // 0x12345 with 0xFF leaves 0x45.
    for (const HexCase c :
         {HexCase{" 1A ", 0xFFFF, 26}, HexCase{"1G", -1, -7}, HexCase{"", -1, -7}, HexCase{"123456789", -1, -7},
          HexCase{"7FFFFFFF", -1, 2147483647}, HexCase{"c0ffff", 0xFFFFFF, 0xC0FFFF}, HexCase{"12345", 0xFF, 0x45}})
        EXPECT_EQ(XStrHexToNum(c.text, -7, c.mask), c.expected) << c.text;
    // This is 2147483648, one more than a qint32 holds. It has eight proper digits, so it throws
    // and does not fall back to the default.
    EXPECT_THROW(XStrHexToNum("80000000", -7, -1), VbError);
}

TEST(XStrIsDottedNum, DigitsWithAtMostOneDot)
{
    // A lone dot passes, so a true result does not yet promise a number that can be converted.
    for (const char* yes : {"12.5", ".", "007"})
        EXPECT_TRUE(XStrIsDottedNum(yes)) << yes;
    for (const char* no : {"1.2.3", "", "-1", "1,5", " 1"})
        EXPECT_FALSE(XStrIsDottedNum(no)) << no;
}

TEST(KeyFilters, KeepOrDropEachCodeAsTheTableSays)
{
    // The digits filter also keeps control codes used for editing, such as 3 (Ctrl+C), 8
    // (backspace) and 22 (Ctrl+V). The invalid filter keeps tab, line ends and escape as well, but
    // drops quotes, wildcards and codes such as 0xE9 and 255. From 256 up, and below zero, the
    // tested codes pass it.
    const KeyFilterCase cases[] = {
        {'0', true, true},    {'9', true, true},     {3, true, true},       {8, true, true},       {22, true, true},
        {24, true, true},     {26, true, true},      {9, false, true},      {10, false, true},     {13, false, true},
        {27, false, true},    {1, false, false},     {23, false, false},    {31, false, false},    {'"', false, false},
        {'\'', false, false}, {'*', false, false},   {'?', false, false},   {'A', false, true},    {' ', false, true},
        {126, false, true},   {127, true, true},     {0xE9, false, false},  {255, false, false},   {256, false, true},
        {-5, false, true},    {0x8000, false, true}, {0xFB01, false, true}, {0x4E2D, false, true},
    };
    for (const KeyFilterCase& c : cases) {
        int digits = c.code;
        XKeyDigitsOnly(digits);
        EXPECT_EQ(digits, c.digitsOnlyKeeps ? c.code : 0) << "digits only, code " << c.code;
        int invalid = c.code;
        XKeyFilterInvalid(invalid);
        EXPECT_EQ(invalid, c.filterInvalidKeeps ? c.code : 0) << "filter invalid, code " << c.code;
    }
}

// A name's key filter drops what the invalid-character filter drops and every character past 255,
// none of which a stored name holds.
TEST(KeyFilters, ANameDropsCharactersPast255Too)
{
    for (const auto& [code, kept] : {std::pair<int, bool>{'A', true},
                                     {' ', true},
                                     {8, true},
                                     {'\'', false},
                                     {0xE9, false},
                                     {0x20AC, false},
                                     {0x141, false},
                                     {0x4E2D, false}}) {
        int name = code;
        XKeyFilterName(name);
        EXPECT_EQ(name, kept ? code : 0) << code;
    }
}

TEST(KeyFilters, EditKeyIsTestedAfterFiltering)
{
    for (const EditKeyCase c : {EditKeyCase{22, 22, true}, EditKeyCase{127, 127, true}, EditKeyCase{9, 9, false},
                                EditKeyCase{'\'', 0, false}, EditKeyCase{'a', 'a', false}}) {
        int code = c.code;
        // Starting from the opposite answer makes the test fail if the function leaves the flag
        // unset.
        bool editKey = !c.editKey;
        // The apostrophe is filtered to 0 first and then is no edit key. Tab passes the filter
        // unchanged and still is none.
        XKeyIsEditKey(code, editKey);
        EXPECT_EQ(code, c.after);
        EXPECT_EQ(editKey, c.editKey) << c.code;
    }
}

TEST(XStrFilterInvalid, RemovesWhatMustNotBeStoredAndTrims)
{
    // With the filter off, the text is still trimmed and loses its null characters. Inner blanks
    // are not merged: dropping the accented letter, the euro and the quotes leaves two blanks in
    // "Caf  x". The null is added as a QChar because a C string literal would end there.
    const FilterInvalidCase cases[] = {
        {"  A*B?  ", true, "AB"},
        {"  A*B?  ", false, "A*B?"},
        {QString::fromUtf8("Caf\u00e9 \u20ac 'x'"), true, "Caf  x"},
        {QString("a") + QChar(0) + "b\tc\x01", true, "ab\tc"},
        {QString("a") + QChar(127) + "b", true, "ab"},
        {QString("a") + QChar(0) + QChar(0x03A9), false, QString("a") + QChar(0x03A9)},
        {"", true, ""},
    };
    for (const FilterInvalidCase& c : cases) {
        QString text = c.text;
        XStrFilterInvalid(text, c.filter);
        EXPECT_EQ(text, c.expected) << c.text.toStdString();
    }
}

TEST(XStrSQLQuote, DoublesEveryApostrophe)
{
    // Inside a quoted SQL text a doubled apostrophe stands for one, so the name cannot end the
    // literal early.
    EXPECT_EQ(XStrSQLQuote("O'Neil"), "O''Neil");
    EXPECT_EQ(XStrSQLQuote("''"), "''''");
    EXPECT_EQ(XStrSQLQuote(""), "");
}

TEST(XStrBadFileChars, ListsTheOffendingCharactersInOrder)
{
    // The found characters come in a fixed order, not in the order of the text: "plant.cld/x"
    // gives the slash before the dot. A name of blanks is refused with nothing listed, so callers
    // must go by the return value and not by an empty list.
    for (const BadFileCharsCase c :
         {BadFileCharsCase{"plant.cld/x", false, "/."}, BadFileCharsCase{"Plant", true, ""},
          BadFileCharsCase{"   ", false, ""}, BadFileCharsCase{"a|b<c>d:e*f?g\\h", false, "\\:*?<>|"},
          BadFileCharsCase{" North Site ", true, ""}}) {
        QString found = "stale";
        EXPECT_EQ(XStrBadFileChars(c.name, found), c.acceptable) << c.name;
        EXPECT_EQ(found, c.found) << c.name;
    }
}

TEST(XStrEdit, ReplacesTheFirstMatchIgnoringCase)
{
    // The limit cuts the edited text: "CablB A" with 3 becomes "Cab". It does not apply when the
    // search text is the whole text, so "Longer than three" stays complete. An empty search text
    // matches only an empty text.
    const StrEditCase cases[] = {
        {"Cable A", "a", "B", 30, true, "CBble A"},
        {"Cable A", "Cable A", "Longer than three", 3, true, "Longer than three"},
        {"Cable A", "e", "B", 3, true, "Cab"},
        {"Cable A", "A", "", 30, true, "Cble A"},
        {"Cable A", "z", "B", 30, false, "unchanged"},
        {"", "", "B", 30, true, "B"},
        {"", "a", "B", 30, false, "unchanged"},
        {"Cable A", "", "B", 30, false, "unchanged"},
    };
    for (const StrEditCase& c : cases) {
        QString result = "unchanged";
        bool found = !c.found;
        // The return value is true even without a match; it says only that no error occurred. The
        // flag reports the match, and without one the result keeps its old content.
        EXPECT_TRUE(XStrEdit(c.text, result, c.find, c.replacement, c.maxLength, found)) << c.text << "/" << c.find;
        EXPECT_EQ(found, c.found) << c.text << "/" << c.find;
        EXPECT_EQ(result, c.result) << c.text << "/" << c.find;
    }
}

TEST(XStrEdit, NegativeMaximumIsReported)
{
    gShowPopups = false;
    QString result;
    bool found = false;
    // An error is the one case here that returns false, so it can be told from a text without a
    // match.
    EXPECT_FALSE(XStrEdit("Cable A", result, "a", "B", -1, found));
    EXPECT_EQ(gErrRec.Source, "XStrEdit");
}

TEST(XStrReplaceChar, ReplacesEachOccurrenceOfOneCharacter)
{
    EXPECT_EQ(XStrReplaceChar(",", "a,b,,c", "; "), "a; b; ; c");
    EXPECT_EQ(XStrReplaceChar("A", "banana", "o"), "banana") << "case-sensitive";
    // A search text of two characters changes nothing, but an empty one, in the next line, gives
    // an empty result and not the original text.
    EXPECT_EQ(XStrReplaceChar("an", "banana", "o"), "banana");
    EXPECT_EQ(XStrReplaceChar("", "banana", "o"), "");
    EXPECT_EQ(XStrReplaceChar("a", "", "o"), "");
}

TEST(XStrNoLineBreaks, TurnsCarriageReturnsIntoBlanks)
{
    // The carriage return becomes the blank and the line feed is dropped, so a line end leaves one
    // blank, not two. Such a blank at the end survives, as "x " shows, although the leading blanks
    // are trimmed. Tabs are not trimmed.
    EXPECT_EQ(XStrNoLineBreaks("a\r\nb"), "a b");
    EXPECT_EQ(XStrNoLineBreaks("  x\r\n"), "x ");
    EXPECT_EQ(XStrNoLineBreaks("   "), "");
    EXPECT_EQ(XStrNoLineBreaks("\ta\n"), "\ta");
}

TEST(XStrChangeExt, ReplacesTheExtensionOfTheFileNameOnly)
{
    // Only a dot after the last separator counts: "/my.data/file" gets the extension added, and
    // "a.b.c" loses just its last part.
    for (const ChangeExtCase c :
         {ChangeExtCase{"/my.data/file.cld", "/my.data/file.BAK"}, ChangeExtCase{"/data/North.CLD", "/data/North.BAK"},
          ChangeExtCase{"/my.data/file", "/my.data/file.BAK"}, ChangeExtCase{"a.b.c", "a.b.BAK"},
          ChangeExtCase{"name.", "name.BAK"}, ChangeExtCase{"plain", "plain.BAK"}})
        EXPECT_EQ(XStrChangeExt(c.path, "BAK"), c.expected) << c.path;
}

class DirOrDefaultTest : public ProgramFolderTest {};

TEST_F(DirOrDefaultTest, KeepsAnExistingDirectoryOnly)
{
    const QString folder = appDir() + "/my.labels";
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(XDirOrDefault(folder), folder);
    EXPECT_EQ(XDirOrDefault(folder + "/"), folder + "/");
    // A missing folder, a null text and a path to a file that is not there all lead to the project
    // folder.
    for (const QString& other : {appDir() + "/missing", QString(), dataDir() + "/no-such-file.txt"})
        EXPECT_EQ(XDirOrDefault(other), SysGetProjDir()) << other.toStdString();
}

}  // namespace
