#include <gtest/gtest.h>

#include "platform/vb/VbFormat.h"

TEST(VbGeneralDate, ShortDateBlankLongTimeWithoutTimeAtMidnight)
{
    const QDate day(2026, 3, 7);
    EXPECT_EQ(VbGeneralDate(QDateTime(day, QTime(14, 5, 9))), "07/03/2026 14:05:09");
    EXPECT_EQ(VbGeneralDate(QDateTime(day, QTime(0, 0, 1))), "07/03/2026 00:00:01");
    EXPECT_EQ(VbGeneralDate(QDateTime(day, QTime(0, 0))), "07/03/2026");
}
