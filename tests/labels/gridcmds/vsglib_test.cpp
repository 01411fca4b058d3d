/*
 * Checks the functions that fill a wiring grid from text and that read, move, insert, delete and
 * size its rows and cells. In the text a tab separates cells and a CR separates rows. Rows 0 and 1
 * are taken by the caption and the label itself, so stored wiring starts at row 2. The refusal and
 * the overflow are expected to return false and leave a log line, whereas a cancelled font dialog
 * returns false and logs nothing.
 */
#include <gtest/gtest.h>

#include "labels/grid/M_VsgLib.h"
#include "platform/ui/FlexGrid.h"
#include "support/LabelDatabase.h"
#include "support/ScriptedResponder.h"

namespace {

// The expected count is the whole grid's, with the two leading rows included.
struct AppendRowsCase {
    const char* name;
    QString memo;
    int rows;
};

// A wiring grid as the wiring window has it: caption row, the label's own row, wiring rows.
class VsgLibTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        grid.setCols(4);
        grid.setFixedRows(1);
        grid.setRows(3);
    }

    // Every row ends in a CR, the last one too, and its first cell carries its number, so a test
    // can tell which stored row landed where.
    static QString memoOfRows(int rows)
    {
        QString memo;
        for (int row = 0; row < rows; ++row)
            memo += QStringLiteral("w%1\ta\tb\tc\r").arg(row);
        return memo;
    }

    FlexGrid grid;
};

TEST_F(VsgLibTest, AppendRowsSizesTheGridToTheStoredRows)
{
    // Five stored rows give 2 + 5 = 7, with or without the final CR. An empty memo still leaves
    // one blank wiring row, hence 3 and not 2. The maximum is inclusive: 200 rows are accepted and
    // give 202.
    const AppendRowsCase cases[] = {
        {"empty memo", QString(), 3},
        {"five rows", memoOfRows(5), 7},
        {"last row without its CR", memoOfRows(4) + "w4\tx", 7},
        {"text without any CR is one row", QStringLiteral("only\trow"), 3},
        {"exactly the maximum", memoOfRows(200), 202},
    };
    for (const AppendRowsCase& c : cases) {
        // Starts each case from the same size, so the call has to shrink the grid as well as grow
        // it.
        grid.setRows(10);
        EXPECT_TRUE(VsgGridClipIntoGrid_AppendRows(grid, c.memo, 2, 200)) << c.name;
        EXPECT_EQ(grid.Rows(), c.rows) << c.name;
    }
    VsgGridClipIntoGrid_AppendRows(grid, memoOfRows(4) + "w4\tx", 2, 200);
    EXPECT_EQ(grid.TextMatrix(2, 0), "w0");
    EXPECT_EQ(grid.TextMatrix(6, 0), "w4");
    EXPECT_EQ(grid.TextMatrix(6, 1), "x");
}

TEST_F(VsgLibTest, AppendRowsRefusesMoreRowsThanTheMaximumAndKeepsTheGrid)
{
    VsgGridClipIntoGrid_AppendRows(grid, memoOfRows(3), 2, 200);
    // The limit counts wiring rows, not grid rows. The refusal must come before the grid is
    // touched: the three rows loaded above stay, at 2 + 3 = 5 rows in all.
    EXPECT_FALSE(VsgGridClipIntoGrid_AppendRows(grid, memoOfRows(300), 2, 200));
    EXPECT_EQ(grid.Rows(), 5);
    EXPECT_EQ(grid.TextMatrix(4, 0), "w2");
    ASSERT_FALSE(logLines().isEmpty());
    EXPECT_TRUE(logLines().last().contains("300 wiring rows")) << logLines().last().toStdString();
}

TEST_F(VsgLibTest, CellsByIndexReachBeyondSixteenBitsAndOverflowIsLogged)
{
    // With 200 columns, the cell at row 190, column 150 has index 190 * 200 + 150 = 38150, past
    // the signed 16-bit limit of 32767. The row 0x7FFFFFFF used further down makes the same sum
    // overflow 32 bits.
    grid.setCols(200);
    grid.setRows(200);
    EXPECT_TRUE(VSGridCellSetTxt(grid, 190, 150, "far"));
    QString text;
    EXPECT_TRUE(VSGridCellGetTxt(grid, 190, 150, text));
    EXPECT_EQ(text, "far");
    EXPECT_EQ(grid.TextMatrix(190, 150), "far");

    EXPECT_FALSE(VSGridCellGetTxt(grid, 0x7FFFFFFF, 150, text));
    ASSERT_FALSE(logLines().isEmpty());
    EXPECT_TRUE(logLines().last().contains("VSGridCellGetTxt"));
}

TEST_F(VsgLibTest, RowAndColumnClipTextsRoundTrip)
{
    ASSERT_TRUE(VsgGridClipIntoGrid_1Row(grid, "a\tb\tc\td", 1));
    QString row;
    VSGridRowClipGet(grid, 1, row);
    EXPECT_EQ(row, "a\tb\tc\td");

    // Writing starts at row 1 of column 2 and goes down, so "y" lands in row 2, the last row.
    // Reading back gives no closing CR.
    VSGridColClipSet(grid, 1, 2, "x\ry");
    QString column;
    VSGridColClipGet(grid, 1, 2, column);
    EXPECT_EQ(column, "x\ry");
    EXPECT_EQ(grid.TextMatrix(2, 2), "y");
}

TEST_F(VsgLibTest, RowsMoveInsertAndDeleteKeepingTheMinimumGrid)
{
    VsgGridClipIntoGrid_AppendRows(grid, memoOfRows(3), 2, 200);  // rows 2, 3, 4: w0 w1 w2
    // Moving row 3 up swaps w1 with w0, giving w1, w0, w2. The cell move below then swaps only
    // column 0 of rows 4 and 3, and the current row stays at 4.
    grid.setRow(3);
    VSGridRowMove(grid, true);
    EXPECT_EQ(grid.TextMatrix(2, 0), "w1");
    EXPECT_EQ(grid.TextMatrix(3, 0), "w0");

    grid.setRow(4);
    grid.setCol(0);
    VSGridCellMove(grid, true);
    EXPECT_EQ(grid.TextMatrix(3, 0), "w2");
    EXPECT_EQ(grid.TextMatrix(4, 0), "w0");
    EXPECT_EQ(grid.Row(), 4);

    grid.setRow(3);
    VSGridRowInsert(grid);
    EXPECT_EQ(grid.Rows(), 6);
    EXPECT_EQ(grid.TextMatrix(3, 0), "");

    // With a single wiring row left, deleting it clears its cells and keeps the row, so the grid
    // stays at three rows.
    grid.setRows(3);
    grid.setRow(2);
    grid.setTextMatrix(2, 1, "keep?");
    VSGridRowDelete(grid);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(2, 1), "");
}

TEST_F(VsgLibTest, WidthsFollowTheTexts)
{
    grid.setTextMatrix(1, 0, "a much longer text than the others");
    grid.setTextMatrix(2, 0, "short");
    const int before = grid.ColWidth(0);
    EXPECT_TRUE(VSGridWidthColumn(grid, 5, 0));  // from a row beyond the last: unchanged
    EXPECT_EQ(grid.ColWidth(0), before);

    ASSERT_TRUE(VSGridWidthColsAll(grid, 1));
    EXPECT_GT(grid.ColWidth(0), grid.ColWidth(1));
    EXPECT_TRUE(VSGridWidthReset(grid));
    EXPECT_EQ(grid.ColWidth(0), grid.ColWidth(3));
    EXPECT_TRUE(VSGridRowHeightSet(grid));
}

TEST_F(VsgLibTest, FontDialogCancelledChangesNothingAndLogsNothing)
{
    ScriptedResponder responder;
    const QFont before = grid.font();
    const int linesBefore = int(logLines().size());
    // An empty optional plays the user's cancel. The result is false, as for a failure, so the
    // unchanged log is what tells the two apart.
    responder.expectFont(std::nullopt);
    EXPECT_FALSE(VSGridFont(grid));
    EXPECT_EQ(grid.font(), before);
    EXPECT_EQ(int(logLines().size()), linesBefore);

    QFont chosen("DejaVu Sans", 14);
    responder.expectFont(chosen);
    EXPECT_TRUE(VSGridFont(grid));
    EXPECT_EQ(grid.font().pointSize(), 14);
    responder.verifyAllShown();
}

}  // namespace
