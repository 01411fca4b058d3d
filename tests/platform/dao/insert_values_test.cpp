#include <gtest/gtest.h>

#include "DaoTestSupport.h"
#include "platform/dao/InsertValues.h"

using dao::ParameteriseInsertValues;

TEST(InsertValues, PlainLiteralsBecomeParameters)
{
    const auto insert = ParameteriseInsertValues("INSERT INTO A (LZZIC, LZZIN, LZZWI, LZZPR, G_TZZSD) "
                                                 "VALUES ('O''Brien', 12, 1.5, True, #12/31/2010#)");
    ASSERT_TRUE(insert.has_value());
    EXPECT_EQ(insert->text, "INSERT INTO A (LZZIC, LZZIN, LZZWI, LZZPR, G_TZZSD) VALUES (?, ?, ?, True, #12/31/2010#)");
    EXPECT_EQ(insert->values, QVariantList({"O'Brien", 12LL, 1.5}));
}

TEST(InsertValues, OtherStatementsAndExpressionsStayAsWritten)
{
    for (const char* sql : {"INSERT INTO AA SELECT LZZIC FROM A WHERE G_TZZPC = 5",
                            "UPDATE A SET LZZIC = 'x'",
                            "INSERT INTO A (LZZIC) VALUES ('a' & 'b')",
                            "INSERT INTO A (LZZIN) VALUES (-1)",
                            "INSERT INTO A (LZZIC) VALUES ('x'); DELETE FROM A",
                            "INSERT INTO A (LZZIC, LZZIN) VALUES (?, 5)",
                            "INSERT INTO A (LZZIC) VALUES ('unclosed)"}) {
        SCOPED_TRACE(sql);
        EXPECT_FALSE(ParameteriseInsertValues(sql).has_value());
    }
}
