/*
 * Pins down the text that number and date patterns produce. Each table row pairs a pattern with
 * its exact result, and the number rows also carry the value. Date rows share one moment whose
 * day, month, hour, minute and second all differ, so that a mixed-up field shows.
 */
#include <gtest/gtest.h>

#include "platform/vb/VbFormat.h"

#include <cmath>

namespace {

struct ValueFormatCase {
    double value;
    const char* pattern;
    const char* text;
};

struct PatternCase {
    const char* pattern;
    const char* text;
};

}  // namespace

TEST(VbGeneralDate, ShortDateBlankLongTimeWithoutTimeAtMidnight)
{
    const QDate day(2026, 3, 7);
    EXPECT_EQ(VbGeneralDate(QDateTime(day, QTime(14, 5, 9))), "07/03/2026 14:05:09");
    EXPECT_EQ(VbGeneralDate(QDateTime(day, QTime(0, 0, 1))), "07/03/2026 00:00:01");
    EXPECT_EQ(VbGeneralDate(QDateTime(day, QTime(0, 0))), "07/03/2026");
}

TEST(FormatNumber, PatternsOfTheSystem)
{
    // A 0 always yields a digit, a # only where the number has one: 0 in "#,#" is empty, and 250
    // in "#,###.###" keeps its bare point. Ties round away from zero, unlike CInt: 2.5 in "0"
    // gives 3. Rounding follows the decimal digits, so 1.005 gives 1.01 although its binary value
    // lies just below the tie. A negative that rounds to zero loses its sign. Digits fill
    // placeholders from the right, around literals: 1234 in "000-00-0000" is 000-00-1234.
    const ValueFormatCase cases[] = {
        {1234567, "#,#", "1,234,567"},
        {999, "#,#", "999"},
        {1000, "#,#", "1,000"},
        {0, "#,#", ""},
        {-1234.4, "#,#", "-1,234"},
        {210.5, "#,###.###", "210.5"},
        {250, "#,###.###", "250."},
        {1234.5678, "#,###.###", "1,234.568"},
        {2, "+#00.000", "+02.000"},
        {100, "+#00.000", "+100.000"},
        {0, "#00.000", "00.000"},
        {-2, "#00.000", "-02.000"},
        {2, "+##0.000", "+2.000"},
        {0, "##0.000", "0.000"},
        {-0.0001, "#00.000", "00.000"},
        {1e10, "#.000000000E+000", "1.000000000E+010"},
        {std::pow(10.0, 0.2), "#.000000000E+000", "1.584893192E+000"},
        {1e-15, "#.000000000E+000", "1.000000000E-015"},
        {9.9999999999, "#.000E+000", "1.000E+001"},
        {12345, "00.00E+00", "12.35E+03"},
        {0.0123, "0.0E-0", "1.2E-2"},
        {12300, "0.0E-0", "1.2E4"},
        {1000, "0000000.00########", "0001000.00"},
        {9.9, "0000000.00########", "0000009.90"},
        {std::pow(10.0, 0.2), "0000000.00########", "0000001.5848931925"},
        {1, "#0.000000000", "1.000000000"},
        {0.1, "#0.000000000", "0.100000000"},
        {12.5, "0.0", "12.5"},
        {12.25, "0.0", "12.3"},
        {0.05, "0.0", "0.1"},
        {0.04, "0.0", "0.0"},
        {1.005, "0.00", "1.01"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {10, "00", "10"},
        {9, "00", "09"},
        {160, "00", "160"},
        {17, "#####0", "17"},
        {0.5, "#.000", ".500"},
        {5, "#.##", "5."},
        {123456789, "000-00-0000", "123-45-6789"},
        {1234, "000-00-0000", "000-00-1234"},
        {5, "\\#0 \"mm\"", "#5 mm"},
        {1e20, "#,#", "100,000,000,000,000,000,000"},
        {-7.25, "", "-7.25"},
        {12.5, ".00", "12.50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.value, c.pattern).toStdString(), c.text) << c.value << " in " << c.pattern;
}

TEST(FormatDate, PatternsOfTheSystem)
{
    const QDateTime moment(QDate(2026, 3, 7), QTime(9, 4, 5));
    // "mm" means minutes after an hour field and the month elsewhere: 04 in "hh:mm:ss", 03 in
    // "mm-dd-yyyy". "n" is minutes anywhere. "y" alone is the day of the year, here 31 + 28 + 7 =
    // 66. An empty pattern gives the general date.
    const PatternCase cases[] = {
        {"dd/mm/yyyy", "07/03/2026"},
        {"hh:mm:ss", "09:04:05"},
        {"hh:nn:ss", "09:04:05"},
        {"mm-dd-yyyy", "03-07-2026"},
        {"d/m/yy", "7/3/26"},
        {"h:n:s", "9:4:5"},
        {"dddd d mmmm yyyy", "Saturday 7 March 2026"},
        {"ddd mmm", "Sat Mar"},
        {"y", "66"},
        {"\"at\" hh\\h", "at 09h"},
        {"General Date", "07/03/2026 09:04:05"},
        {"", "07/03/2026 09:04:05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(moment, c.pattern).toStdString(), c.text) << c.pattern;
}
