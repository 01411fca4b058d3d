/*
 * Exercises the label grid's mouse handling by calling the handlers of GridMouse directly, with
 * positions in twips and rows given as bookmarks. The fixture shows twenty labels and swaps two of
 * the hooks for recorders, so a test can check the selection, status texts, caption and remembered
 * column after each call.
 */
#include <gtest/gtest.h>

#include "GridFixture.h"
#include "labels/grid/F_CLGridParts.h"
#include "platform/ui/Twips.h"

namespace {

// Button 1 is left and 2 is right, shift 2 is Ctrl, and x is in twips from the grid's left edge.
// prompt tells whether the click must announce the deselection.
struct ClickCase {
    const char* name;
    bool rowsSelected;
    int button;
    int shift;
    double x;
    bool prompt;
};

TEST(CLGridTitle, PadsTheCableIdToThirtyCharacters)
{
    // The ID has 17 characters, so 13 spaces fill it up to 30. The 32-character ID below is
    // neither padded nor cut.
    EXPECT_EQ(CLGridTitle("CABLE-ID-17-CHARS", "Comment 1"),
              "Cable ID: CABLE-ID-17-CHARS" + QString(13, ' ') + "        Editing: Comment 1");
    EXPECT_EQ(CLGridTitle(QString(32, 'X'), "Date"), "Cable ID: " + QString(32, 'X') + "        Editing: Date");
}

class GridMouseTest : public LabelGridTest {
protected:
    void SetUp() override
    {
        LabelGridTest::SetUp();
        addLabels(20);
        showGrid();
        GridMouseHooks hooks = CLGridMouseHooksOf(*grid);
        hooks.selectionChanged = [this] { ++selectionChanges; };
        hooks.rememberColumn = [this](int col) { rememberedColumn = col; };
        mouse = new GridMouse(grid.get(), hooks);
        grid->setRow(0);
    }

    // The height of visible row `row`, in twips from the grid's top.
    double yOfRow(int row) { return PixelsToTwipsY(grid->viewport()->y() + cellRect(row, 12).center().y()); }

    // The start row is given as a bookmark and the end row as a height, which the drop has to turn
    // back into a row.
    void drag(int fromRow, int toRow)
    {
        mouse->dragCell(0, grid->RowBookmark(fromRow), 12);
        mouse->dragDrop(grid.get(), 0, yOfRow(toRow));
    }

    GridMouse* mouse = nullptr;
    int selectionChanges = 0;
    int rememberedColumn = -1;
};

TEST_F(GridMouseTest, DraggingOverVisibleRowsSelectsThemInEitherDirection)
{
    drag(2, 6);
    EXPECT_EQ(grid->SelBookmarks().Count(), 5);
    EXPECT_EQ(status.texts.last(), "5 Vosta Labels Selected");
    EXPECT_EQ(selectionChanges, 1);
    EXPECT_EQ(grid->Row(), 6);
    for (int row = 2; row <= 6; ++row)
        EXPECT_TRUE(grid->SelBookmarks().contains(grid->RowBookmark(row))) << row;
    EXPECT_EQ(grid->MarqueeStyle(), dbgHighlightCell);
    // The drop leaves the cell highlighted, and the next mouse move brings the floating editor
    // back.
    mouse->mouseMove(0, 0, 0, 0);
    EXPECT_EQ(grid->MarqueeStyle(), dbgFloatingEditor);

    grid->SelBookmarks().Clear();
    drag(6, 2);
    EXPECT_EQ(grid->SelBookmarks().Count(), 5);
    // The lower end of the range, row 6, becomes current even when the drag went upwards.
    EXPECT_EQ(grid->Row(), 6);

    // Rows selected before stay selected.
    drag(9, 10);
    // Five rows from the last drag plus rows 9 and 10.
    EXPECT_EQ(status.texts.last(), "7 Vosta Labels Selected");
}

TEST_F(GridMouseTest, ADropOutsideTheVisibleRowsSelectsNothing)
{
    const int texts = int(status.texts.size());
    mouse->dragCell(0, grid->RowBookmark(2), 12);
    // One drop falls 50 pixels below the grid and the next above its top, so neither height
    // belongs to a row.
    mouse->dragDrop(grid.get(), 0, PixelsToTwipsY(grid->height() + 50));
    mouse->dragDrop(grid.get(), 0, -200);
    EXPECT_EQ(grid->SelBookmarks().Count(), 0);
    EXPECT_EQ(int(status.texts.size()), texts);
    EXPECT_EQ(selectionChanges, 0);
}

TEST_F(GridMouseTest, AClickWithRowsSelectedAnnouncesTheDeselection)
{
    const double overCell = PixelsToTwipsX(grid->viewport()->x() + cellRect(0, 12).center().x());
    const ClickCase cases[] = {
        {"left click, rows selected", true, 1, 0, overCell, true},
        {"left click, nothing selected", false, 1, 0, overCell, false},
        {"right click", true, 2, 0, overCell, false},
        {"ctrl on the record selectors", true, 1, 2, 1, false},
        {"ctrl over a cell", true, 1, 2, overCell, true},
    };
    for (const ClickCase& c : cases) {
        grid->SelBookmarks().Clear();
        if (c.rowsSelected)
            grid->SelBookmarks().Add(grid->RowBookmark(3));
        // Emptied for each case, so that a text from an earlier click cannot count.
        status.texts.clear();
        mouse->mouseDown(c.button, c.shift, c.x, 0);
        EXPECT_EQ(status.texts.contains("Deselecting Vosta Labels"), c.prompt) << c.name;
    }
}

TEST_F(GridMouseTest, MovingTheCurrentCellTitlesTheGridAndRemembersTheColumn)
{
    execute("UPDATE A SET LZZIC = 'CABLE-ID-17-CHARS' WHERE LZZIC = 'L3'");
    data->Refresh();
    grid->setRow(3);
    grid->setCol(18);
    EXPECT_EQ(grid->Caption(), CLGridTitle("CABLE-ID-17-CHARS", "Comment 1"));
    EXPECT_EQ(rememberedColumn, 18);

    // A click on a heading moves the current column and keeps row 3, so the title keeps its Cable
    // ID.
    mouse->headClick(20);
    EXPECT_EQ(grid->Col(), 20);
    EXPECT_EQ(grid->Caption(), CLGridTitle("CABLE-ID-17-CHARS", "Comment 3"));
}

}  // namespace
