/*
 * Pins down how text, numbers and day counts convert to one another, edge cases included. Most
 * tests walk a local table of inputs and expected results, and print the failing input so that its
 * row can be found. Failures go through errorOf, which turns a raised VbError into its number: 6
 * where a value is out of range, 13 where text does not convert, 0 where nothing is raised.
 */
#include <gtest/gtest.h>

#include "platform/vb/VbConvert.h"
#include "platform/vb/VbError.h"
#include "platform/vb/VbDateValue.h"

#include <cmath>
#include <functional>

namespace {

struct LeadingNumberCase {
    const char* text;
    double value;
};

struct NumericCase {
    const char* text;
    bool numeric;
};

struct RoundCase {
    double value;
    int rounded;
};

struct FailureCase {
    const char* text;
    int error;
};

struct WordCase {
    const char* text;
    bool value;
};

struct DoubleTextCase {
    double value;
    const char* text;
};

struct DateTextCase {
    const char* text;
    QDateTime moment;
};

struct DaysCase {
    double days;
    const char* text;
};

// The number of the VbError that `call` raises, or 0 when it raises none.
int errorOf(const std::function<void()>& call)
{
    // Only a VbError is caught. Any other exception leaves the helper and fails the calling test,
    // so it can't pass for the expected number.
    try {
        call();
    } catch (const VbError& error) {
        return error.Number;
    }
    return 0;
}

}  // namespace

TEST(Val, ReadsTheLeadingNumber)
{
    // Blanks, tabs and line ends are skipped even between digits, so "1 2 3" is 123, and reading
    // stops at the first character that can't continue the number. An exponent counts only with
    // digits after it: "1e+" is 1. Hex of up to four digits is taken as a signed 16-bit value, so
    // &HFFFF is -1, while &H10000 is 65536 and &HFFFFFFFF is -1 again as 32 bits.
    const LeadingNumberCase cases[] = {
        {"", 0},
        {"abc", 0},
        {"42", 42},
        {"  42  ", 42},
        {"1 2 3", 123},
        {"1\t2\n3", 123},
        {"-12.5kg", -12.5},
        {"+7", 7},
        {"-12", -12},
        {"0042", 42},
        {"123456789012345", 123456789012345.0},
        {"1234567890123456", 1234567890123456.0},
        {"12a", 12},
        {"- 7", -7},
        {".5", 0.5},
        {"5.", 5},
        {"1.2.3", 1.2},
        {"1,000", 1},
        {"1e3", 1000},
        {"2.5E-2", 0.025},
        {"1D2", 100},
        {"1e", 1},
        {"1e+", 1},
        {"3x1e3", 3},
        {"--5", 0},
        {"-", 0},
        {"&H1A", 26},
        {"&h ff", 255},
        {"&HFFFF", -1},
        {"&H7FFF", 32767},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&O17", 15},
        {"&17", 15},
        {"&H1G", 1},
        {"&", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(c.text), c.value) << '"' << c.text << '"';
}

TEST(Val, NumberBeyondRangeOverflows)
{
    EXPECT_EQ(errorOf([] { Val("1e999"); }), 6);
    // One bit more than the 32 that &HFFFFFFFF fills.
    EXPECT_EQ(errorOf([] { Val("&H100000000"); }), 6);
}

TEST(IsNumeric, AcceptsWhatConvertsToANumber)
{
    // Unlike Val, the whole text must be a number: "1 2" and "1e" are refused. Commas may stand
    // anywhere among the whole digits, as in "1,0,0", but not before the first digit or after the
    // decimal point. A number too large for a double is refused too.
    const NumericCase cases[] = {
        {"", false},        {" ", false},    {"0", true},      {" 12 ", true},     {"-12", true},
        {"+1.5", true},     {"1.", true},    {".5", true},     {".", false},       {"-", false},
        {"1,000.25", true}, {"1,0,0", true}, {",5", false},    {"1.000,5", false}, {"1e5", true},
        {"1E-05", true},    {"2D3", true},   {"1e", false},    {"1e+", false},     {"12abc", false},
        {"1 2", false},     {"abc", false},  {"1e999", false}, {"inf", false},     {"nan", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNumeric(c.text), c.numeric) << '"' << c.text << '"';
}

TEST(CIntCLng, RoundHalfToEven)
{
    // A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. That also keeps -32768.5
    // in CInt's range, as it rounds to -32768.
    const RoundCase cases[] = {
        {0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4},   {-0.5, 0},        {-1.5, -2},
        {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {32767.4, 32767}, {-32768.5, -32768},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CInt(c.value), c.rounded) << c.value;
        EXPECT_EQ(CLng(c.value), c.rounded) << c.value;
    }
    EXPECT_EQ(CLng(2147483647.4), 2147483647);
    // The smallest int is written as a subtraction because 2147483648 itself does not fit an int.
    EXPECT_EQ(CLng(-2147483648.5), -2147483647 - 1);
}

TEST(CIntCLng, OutOfRangeOverflows)
{
    // The range is checked after rounding: 32767.5 ties to the even 32768 and overflows, while
    // 32767.49 becomes 32767 and passes.
    for (const double value : {32767.5, 32768.0, -32768.51, 1e300})
        EXPECT_EQ(errorOf([=] { CInt(value); }), 6) << value;
    for (const double value : {2147483647.5, -2147483649.0, std::nan("")})
        EXPECT_EQ(errorOf([=] { CLng(value); }), 6) << value;
    EXPECT_EQ(errorOf([] { CInt(32767.49); }), 0);
}

TEST(CIntCLng, FromTextConvertOrRaise)
{
    EXPECT_EQ(CInt(" 2.5 "), 2);
    EXPECT_EQ(CInt("3.5"), 4);
    EXPECT_EQ(CInt("-1,234"), -1234);
    EXPECT_EQ(CLng("1e6"), 1000000);
    // Text that is a number but too large raises 6, not 13. This includes "1e999", for which
    // IsNumeric answers false, so a false there does not tell which error a conversion raises.
    const FailureCase failures[] = {
        {"", 13}, {"abc", 13}, {"12abc", 13}, {"40000", 6}, {"1e999", 6},
    };
    for (const auto& f : failures)
        EXPECT_EQ(errorOf([&] { CInt(f.text); }), f.error) << f.text;
    EXPECT_EQ(errorOf([] { CLng("3000000000"); }), 6);
    EXPECT_EQ(errorOf([] { CLng("x"); }), 13);
}

TEST(CSngCDbl, ConvertOrRaise)
{
    EXPECT_DOUBLE_EQ(CDbl("1,000.5"), 1000.5);
    EXPECT_FLOAT_EQ(CSng("7.5"), 7.5f);
    EXPECT_EQ(errorOf([] { CDbl("seven"); }), 13);
    // The largest float is about 3.4e38, so 1e39 overflows as text and as a double, while 3e38
    // still fits.
    EXPECT_EQ(errorOf([] { CSng("1e39"); }), 6);
    EXPECT_EQ(errorOf([] { CSng(1e39); }), 6);
    EXPECT_EQ(errorOf([] { CSng(3e38); }), 0);
}

TEST(CBool, WordsAndNumbers)
{
    const WordCase cases[] = {
        {"True", true}, {" false ", false}, {"TRUE", true}, {"-1", true}, {"0", false}, {"0.0", false}, {"2.5", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CBool(c.text), c.value) << c.text;
    // Empty text is an error rather than False, and a word must match in full.
    for (const char* text : {"", "yes", "Truth"})
        EXPECT_EQ(errorOf([=] { CBool(text); }), 13) << text;
}

TEST(CStr, WritesNumbersAsTheRunTimeDoes)
{
    // Doubles carry at most 15 significant digits. From 1e15 up the exponent form takes over, and
    // so it does for 0.00001, while 0.0001 is still written out. Negative zero loses its sign.
    const DoubleTextCase doubles[] = {
        {0, "0"},
        {-0.0, "0"},
        {5, "5"},
        {-5, "-5"},
        {7.5, "7.5"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345, "123456789012345"},
        {1e15, "1E+15"},
        {1e20, "1E+20"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-2.5e-10, "-2.5E-10"},
    };
    for (const auto& c : doubles)
        EXPECT_EQ(CStr(c.value).toStdString(), c.text) << c.value;
    // A float is written with seven significant digits, so 7.1f does not show the extra digits it
    // would have as a double.
    EXPECT_EQ(CStr(7.1f), "7.1");
    EXPECT_EQ(CStr(1.0f / 3), "0.3333333");
    // Str puts a blank where the minus sign would stand.
    EXPECT_EQ(Str(5), " 5");
    EXPECT_EQ(Str(-5), "-5");
    EXPECT_EQ(Str(0.25), " 0.25");
}

TEST(CDate, ReadsTheGeneralDateAndIsoForms)
{
    const QDate day(2026, 3, 7);
    // The day comes before the month. Two-digit years split between centuries: 26 is 2026, but 30
    // is 1930. A time alone falls on 30/12/1899, day zero of the day count.
    const DateTextCase cases[] = {
        {"07/03/2026 14:05:09", QDateTime(day, QTime(14, 5, 9))},
        {" 7/3/2026 ", QDateTime(day, QTime(0, 0))},
        {"07/03/26 9:05", QDateTime(day, QTime(9, 5))},
        {"1/1/30", QDateTime(QDate(1930, 1, 1), QTime(0, 0))},
        {"2026-03-07T14:05:09", QDateTime(day, QTime(14, 5, 9))},
        {"2026-03-07", QDateTime(day, QTime(0, 0))},
        {"14:05:09", QDateTime(QDate(1899, 12, 30), QTime(14, 5, 9))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDate(c.text), c.moment) << c.text;
    // A date that does not exist is neither rolled over nor reread with the month first, so
    // 07/13/2026 fails.
    for (const char* text : {"", "abc", "31/02/2026", "07/13/2026", "07/03/2026 25:00", "07/03/2026 x", "1/2/3/4"})
        EXPECT_EQ(errorOf([=] { CDate(text); }), 13) << text;
}

// A day count as the engine stores a date: whole days from 30/12/1899, negative before it, and the
// fraction's size as the time of day, whatever the sign; written in the system's date text.
TEST(CDateFromDays, CountsDaysAndTimeAsTheEngineDoes)
{
    // -1.25 is one day back, 29/12/1899, plus a quarter day forward, 06:00. Time is rounded to
    // whole seconds, so 0.99999999 carries into midnight of the next day. The text drops the time
    // at midnight and the date on day zero, which is why -0.5 and 0.5 read the same.
    const DaysCase cases[] = {
        {0, "00:00:00"},
        {0.5, "12:00:00"},
        {2, "01/01/1900"},
        {45296.75, "05/01/2024 18:00:00"},
        {-1.25, "29/12/1899 06:00:00"},
        {-728, "01/01/1898"},
        {-463126, "01/01/0632"},
        {2958101, "01/01/9999"},
        {-657434, "01/01/0100"},
        {2958465.99998, "31/12/9999 23:59:58"},
        {-0.5, "12:00:00"},
        {0.99999999, "31/12/1899"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VbDateText(CDateFromDays(c.days)).toStdString(), c.text) << c.days;
    // The first two lie one day outside 01/01/0100 to 31/12/9999; the third gets there only by
    // rounding up to the next midnight.
    for (double outside : {-657435.0, 2958466.0, 2958465.999999999, std::nan(""), HUGE_VAL})
        EXPECT_EQ(errorOf([=] { CDateFromDays(outside); }), 6) << outside;
}
