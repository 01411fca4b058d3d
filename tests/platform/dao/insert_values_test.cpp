/*
 * Checks that ParameteriseInsertValues replaces each value of an INSERT that is a lone literal
 * with a ? and returns the literals in column order, or returns nothing when it leaves the
 * statement alone.
 */
#include <gtest/gtest.h>

#include "DaoTestSupport.h"
#include "platform/dao/InsertValues.h"

using dao::ParameteriseInsertValues;

TEST(InsertValues, LiteralsOnTheirOwnBecomeParametersWithTheValuesTheTextStores)
{
    const auto insert = ParameteriseInsertValues(
        "INSERT INTO A (LZZIC, LZZIN, LZZWI, LZZPR, LZZTA, G_TZZSD, LZZC1, LZZUN) "
        "VALUES ('O''Brien', 12, 1.5, True, false, #12/31/2010#, \"say \"\"é\"\"\", 9223372036854775808);");
    // Stops the test here, since reading through an empty optional below is undefined.
    ASSERT_TRUE(insert.has_value());
    EXPECT_EQ(
        insert->text(),
        "INSERT INTO A (LZZIC, LZZIN, LZZWI, LZZPR, LZZTA, G_TZZSD, LZZC1, LZZUN) VALUES (?, ?, ?, ?, ?, ?, ?, ?);");
    QVariantList values;
    for (int i = 0; i < insert->count(); ++i)
        values << insert->value(i);
    // Doubled quotes collapse to one, True becomes -1, and 9223372036854775808, one past the
    // largest signed 64-bit integer, arrives as a double.
    EXPECT_EQ(values, QVariantList({"O'Brien", 12LL, 1.5, -1LL, 0LL, "2010-12-31 00:00:00", "say \"é\"",
                                    9223372036854775808.0}));
}

TEST(InsertValues, ValuesThatAreNoLiteralOnTheirOwnStayInTheText)
{
    const auto insert = ParameteriseInsertValues(
        "INSERT INTO A (LZZIC, LZZIN, LZZPR, G_TZZSD, LZZC1) VALUES ('a' & 'b', (5), Null, #99/99/2010#, 'x')");
    ASSERT_TRUE(insert.has_value());
    EXPECT_EQ(insert->text(),
              "INSERT INTO A (LZZIC, LZZIN, LZZPR, G_TZZSD, LZZC1) VALUES ('a' & 'b', (5), Null, #99/99/2010#, ?)");
    // Only 'x' counts: 99/99 is no date, and Null stays as text.
    EXPECT_EQ(insert->count(), 1);
}

TEST(InsertValues, OtherStatementsAndExpressionsStayAsWritten)
{
    // The statement with a ? already in it is refused whole, although its 5 is a lone literal.
    for (const char* sql :
         {"INSERT INTO AA SELECT LZZIC FROM A WHERE G_TZZPC = 5", "UPDATE A SET LZZIC = 'x'",
          "INSERT INTO A (LZZIC) VALUES ('a' & 'b')", "INSERT INTO A (LZZIN) VALUES (-1)",
          "INSERT INTO A (LZZIC) VALUES ('x'); DELETE FROM A", "INSERT INTO A (LZZIC, LZZIN) VALUES (?, 5)",
          "INSERT INTO A (LZZIC) VALUES ('unclosed)", "INSERT INTO A (LZZIC) VALUES ('not closed'"}) {
        SCOPED_TRACE(sql);
        EXPECT_FALSE(ParameteriseInsertValues(sql).has_value());
    }
}
