/*
 * Checks the colour palette of the picker: the colour in each cell, the search for the cell
 * nearest to a colour, and what happens when the current cell changes. The fixture shapes and
 * fills a real grid, while PickerSide takes the picker's place and records the colours handed to
 * it. ConnectPresetPalette ties grid, picker and a PaletteCells record together, so selecting a
 * cell passes its colour on, remembers the cell and moves the mark. GetColourMatches goes the
 * other way, from the current colours to their cells.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "shell/fm_ColourselPalette.h"

namespace {

struct RampCase {
    int row, col;
    qint32 colour;
};

// Red sits in the lowest byte and blue in the third: rgb(255, 0, 0) is 255 and rgb(0, 0, 255) is
// 16711680.
qint32 rgb(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }

// Stands in for the picker: records what its new-colour panel is given.
struct PickerSide : ColourselPaletteHost {
    bool loaded = true;
    bool background = true;
    qint32 currentBack = 0;
    qint32 currentFore = 0;
    // No packed colour is negative, so -1 means that none has been handed over yet.
    qint32 newBack = -1;
    qint32 newFore = -1;
    // Counts background and text colours together, which lets a test show that a selection passed
    // nothing on.
    int colourTakes = 0;

    bool paletteLoaded() const override { return loaded; }
    bool backgroundChosen() const override { return background; }
    qint32 currentBackColour() const override { return currentBack; }
    qint32 currentForeColour() const override { return currentFore; }
    void takeNewBackColour(qint32 colour) override
    {
        newBack = colour;
        ++colourTakes;
    }
    void takeNewForeColour(qint32 colour) override
    {
        newFore = colour;
        ++colourTakes;
    }
};

class PresetColours : public ::testing::Test {
protected:
    void SetUp() override
    {
        PresetGridSetup(grid);
        FillPresetColours(grid);
    }

    std::pair<int, int> closest(qint32 colour) const
    {
        // -1 is no valid cell, so a search that sets nothing cannot pass for a match.
        qint32 row = -1;
        qint32 col = -1;
        FindClosestColour(grid, colour, row, col);
        return {row, col};
    }

    // Only the given cell carries text.
    void expectMarkOnlyAt(int row, int col) const
    {
        // A row and column of -1 match no cell, which turns the check into "no mark anywhere".
        for (int r = 0; r < grid.Rows(); ++r)
            for (int c = 0; c < grid.Cols(); ++c)
                EXPECT_EQ(grid.TextMatrix(r, c), r == row && c == col ? kPaletteMark : QString()) << r << "," << c;
    }

    FlexGrid grid;
};

TEST_F(PresetColours, CellsFollowTheRampRules)
{
    // Column 0 runs from white to almost black. In the other columns row 16 holds the full hue,
    // with lighter shades above and darker ones below: column 1 goes from (255, 29, 29) through
    // (255, 0, 0) to (241, 0, 0) in rows 15 to 17.
    const RampCase cases[] = {
        {0, 0, rgb(255, 255, 255)},
        {1, 0, rgb(245, 245, 245)},
        {2, 0, rgb(238, 238, 238)},
        {31, 0, rgb(43, 43, 43)},
        {32, 0, rgb(1, 1, 1)},
        {1, 1, rgb(255, 231, 231)},
        {15, 1, rgb(255, 29, 29)},
        {16, 1, rgb(255, 0, 0)},
        {17, 1, rgb(241, 0, 0)},
        {31, 1, rgb(49, 0, 0)},
        {17, 2, rgb(241, 162, 0)},
        {31, 2, rgb(49, 43, 0)},
        {17, 4, rgb(160, 241, 0)},
        {16, 8, rgb(0, 170, 255)},
        // First and last rows of every hue column.
        {0, 1, rgb(255, 245, 245)},
        {32, 1, rgb(35, 0, 0)},
        {0, 2, rgb(255, 250, 245)},
        {32, 2, rgb(35, 17, 0)},
        {0, 3, rgb(255, 255, 245)},
        {32, 3, rgb(35, 35, 0)},
        {0, 4, rgb(250, 255, 245)},
        {32, 4, rgb(17, 35, 0)},
        {0, 5, rgb(245, 255, 245)},
        {32, 5, rgb(0, 35, 0)},
        {0, 6, rgb(245, 255, 250)},
        {32, 6, rgb(0, 35, 17)},
        {0, 7, rgb(245, 255, 255)},
        {32, 7, rgb(0, 35, 35)},
        {0, 8, rgb(245, 250, 255)},
        {32, 8, rgb(0, 17, 35)},
        {0, 9, rgb(245, 245, 255)},
        {32, 9, rgb(0, 0, 35)},
        {0, 10, rgb(250, 245, 255)},
        {32, 10, rgb(17, 0, 35)},
        {0, 11, rgb(255, 245, 255)},
        {32, 11, rgb(35, 0, 35)},
        {0, 12, rgb(255, 245, 250)},
        {32, 12, rgb(35, 0, 17)},
    };
    for (const RampCase& c : cases)
        EXPECT_EQ(PresetCellColour(grid, c.row, c.col), c.colour) << c.row << "," << c.col;
    // 343 twips, as near as whole pixels come.
    EXPECT_EQ(grid.ColWidth(0), PixelsToTwipsX(TwipsToPixelsX(343)));
    EXPECT_EQ(grid.ColWidth(12), grid.ColWidth(0));
    // Filling the grid must leave the current cell at the top left.
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_EQ(grid.Col(), 0);
}

TEST_F(PresetColours, EveryColourIsDistinctAndMapsToItsOwnCell)
{
    // 33 rows by 13 columns.
    ASSERT_EQ(grid.Rows() * grid.Cols(), 429);
    std::set<qint32> colours;
    for (int row = 0; row < grid.Rows(); ++row) {
        for (int col = 0; col < grid.Cols(); ++col) {
            const qint32 colour = PresetCellColour(grid, row, col);
            colours.insert(colour);
            // This round trip needs distinct colours: if two cells shared one, the search could
            // name only one of them.
            EXPECT_EQ(closest(colour), std::make_pair(row, col));
        }
    }
    EXPECT_EQ(colours.size(), 429u);
}

TEST_F(PresetColours, NearestCellOfOtherColoursAndTiesGoToTheFirstVisited)
{
    EXPECT_EQ(closest(rgb(255, 255, 255)), std::make_pair(0, 0));
    // Black itself is not in the palette; the nearest cell is (1, 1, 1) at the foot of the grey
    // column.
    EXPECT_EQ(closest(0), std::make_pair(32, 0));
    // The colour is 5, 2 and 3 away from (255, 0, 0), but 9, 2 and 3 away from (241, 0, 0) one row
    // below.
    EXPECT_EQ(closest(rgb(250, 2, 3)), std::make_pair(16, 1));
    // Halfway between grey rows 2 (238) and 3 (232): the upper row.
    EXPECT_EQ(closest(rgb(235, 235, 235)), std::make_pair(2, 0));
    // Halfway between (255, 231, 231) and (255, 245, 231) on row 1: the left column.
    EXPECT_EQ(closest(rgb(255, 238, 231)), std::make_pair(1, 1));
}

TEST_F(PresetColours, ColumnsOfATooNarrowGridAreThirtyTwipsWide)
{
    FlexGrid narrow;
    PresetGridSetup(narrow);
    // Nine pixels shared by 13 columns leave less than one each, so the minimum width applies. The
    // size is set before filling, because that step works out the widths.
    narrow.setFixedSize(9, 100);
    FillPresetColours(narrow);
    EXPECT_EQ(narrow.ColWidth(0), PixelsToTwipsX(TwipsToPixelsX(30)));
    EXPECT_EQ(narrow.ColWidth(12), narrow.ColWidth(0));
}

TEST_F(PresetColours, CurrentCellColoursTheChosenComponentAndCarriesTheMark)
{
    PickerSide picker;
    PaletteCells cells;
    ConnectPresetPalette(grid, picker, cells);

    grid.Select(11, 3);
    EXPECT_EQ(picker.newBack, PresetCellColour(grid, 11, 3));
    EXPECT_EQ(std::make_pair(cells.BackRow, cells.BackCol), std::make_pair(11, 3));
    expectMarkOnlyAt(11, 3);
    EXPECT_EQ(grid.ForeColor(), QColor(0, 0, 0));

    // From here a selection sets the text colour. The background's cell stays remembered at (11,
    // 3), though the single mark moves to the new cell.
    picker.background = false;
    grid.Select(12, 5);
    EXPECT_EQ(picker.newFore, PresetCellColour(grid, 12, 5));
    EXPECT_EQ(std::make_pair(cells.ForeRow, cells.ForeCol), std::make_pair(12, 5));
    EXPECT_EQ(std::make_pair(cells.BackRow, cells.BackCol), std::make_pair(11, 3));
    expectMarkOnlyAt(12, 5);
    EXPECT_EQ(grid.ForeColor(), QColor(255, 255, 255));

    // Selecting the cell that is already current must not hand its colour over again.
    const int takes = picker.colourTakes;
    grid.Select(12, 5);
    EXPECT_EQ(picker.colourTakes, takes);
    expectMarkOnlyAt(12, 5);
}

TEST_F(PresetColours, ChangesBeforeThePickerHasLoadedOnlyClearTheMark)
{
    PickerSide picker;
    PaletteCells cells;
    ConnectPresetPalette(grid, picker, cells);
    grid.Select(4, 4);
    // The first selection was taken normally. With the picker reporting itself as not loaded, the
    // second removes the mark but passes no colour and leaves (4, 4) remembered.
    picker.loaded = false;
    grid.Select(20, 7);
    expectMarkOnlyAt(-1, -1);
    EXPECT_EQ(picker.colourTakes, 1);
    EXPECT_EQ(std::make_pair(cells.BackRow, cells.BackCol), std::make_pair(4, 4));
}

TEST_F(PresetColours, ColourMatchesRememberTheCellsNearestTheCurrentColours)
{
    PickerSide picker;
    picker.currentBack = PresetCellColour(grid, 20, 5);
    picker.currentFore = rgb(1, 2, 250);
    PaletteCells cells;
    // With false the cells keep their initial (0, 0) even though the picker already has colours to
    // match; only the call with true searches.
    GetColourMatches(picker, grid, false, cells);
    EXPECT_EQ(std::make_pair(cells.BackRow, cells.BackCol), std::make_pair(0, 0));
    GetColourMatches(picker, grid, true, cells);
    EXPECT_EQ(std::make_pair(cells.BackRow, cells.BackCol), std::make_pair(20, 5));
    EXPECT_EQ(std::make_pair(cells.ForeRow, cells.ForeCol), std::make_pair(16, 9));
}

}  // namespace
