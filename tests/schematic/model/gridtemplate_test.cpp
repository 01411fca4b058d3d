/*
 * Checks how the drawing grid is laid out before anything is painted: which view type the two
 * flags give, which columns each view has, and how widths follow the font. SchemGridInitDataVSG
 * must run first to make the 19 data columns; SchemGridInitVisualVSG_3 then puts the view's letter
 * columns behind them and records their positions in slotColumns_. The same grid can be laid out
 * again for another view, and several tests depend on that.
 */
#include <gmock/gmock.h>

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "schematic/model/M_SchemGrid.h"
#include "schematic/window/SchemGridLayout.h"

namespace {

struct ViewTypeCase {
    qint16 closeUp, cableData;
    qint32 viewType;
};

struct SlotLayout {
    qint32 viewType;
    int cols;
    QString letters;
};

TEST(SchemViewType, ComesFromTheCloseUpAndCableDataFlags)
{
    // Cable data counts only when it is exactly -1: 5 and 1 act like 0. A close-up flag that is
    // neither 0 nor -1 gives view 0 even with cable data on, so view 2 needs -1 in both.
    for (const ViewTypeCase& c :
         {ViewTypeCase{-1, -1, 2}, ViewTypeCase{-1, 0, 0}, ViewTypeCase{-1, 5, 0}, ViewTypeCase{0, -1, 3},
          ViewTypeCase{0, 0, 1}, ViewTypeCase{0, 1, 1}, ViewTypeCase{1, -1, 0}, ViewTypeCase{5, 0, 0}})
        EXPECT_EQ(SchemGetViewType(c.closeUp, c.cableData), c.viewType) << c.closeUp << " " << c.cableData;
}

class SchemGridTemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // -7 can be no column's index, so a slot that the layout failed to fill stands out.
        slotColumns_.fill(-7);
        ASSERT_TRUE(SchemGridInitDataVSG(grid_));
    }

    // The headers of the visual columns, left to right.
    QString visualHeaders() const
    {
        QString headers;
        for (int col = kSchemDataCols; col < grid_.Cols(); ++col)
            headers += grid_.TextMatrix(0, col);
        return headers;
    }

    // Checks that every slot of `letters` sits in its column with its key and merge setting.
    void expectSlots(const QString& letters)
    {
        for (int i = 0; i < letters.size(); ++i) {
            const int slot = SchemSlotOfLetter(letters[i].toLatin1());
            const int col = kSchemDataCols + i;
            EXPECT_EQ(slotColumns_[size_t(slot)], col) << letters[i].toLatin1();
            EXPECT_EQ(grid_.ColKey(col), kSchemVisualSlots[size_t(slot)].key);
            EXPECT_EQ(grid_.ColIndex(kSchemVisualSlots[size_t(slot)].key), col);
            // The letters listed are the box columns, where equal neighbouring names merge. The
            // comparison is case-sensitive: c merges and C does not, A merges and a does not.
            EXPECT_EQ(grid_.MergeCol(col), QString("AGMOQWc").contains(letters[i])) << letters[i].toLatin1();
        }
    }

    FlexGrid grid_;
    VisualSlotColumns slotColumns_;
};

TEST_F(SchemGridTemplateTest, DataColumnsCarryTheStoredFieldsAsKeys)
{
    EXPECT_EQ(grid_.Cols(), 19);
    EXPECT_EQ(grid_.Rows(), 1);
    EXPECT_EQ(grid_.FixedRows(), 1);
    EXPECT_EQ(grid_.FixedCols(), 1);
    EXPECT_EQ(grid_.ColKey(0), "DCI_RI_");
    EXPECT_FALSE(grid_.ColHidden(0));
    EXPECT_EQ(grid_.ColIndex("DCI_E1_E0_CAB_"), 11);
    EXPECT_EQ(grid_.TextMatrix(0, 11), "E1-E0");
    EXPECT_EQ(grid_.ColIndex("DCI_E6_EQU_"), 18);
    for (int col = 1; col < 19; ++col)
        EXPECT_TRUE(grid_.ColHidden(col)) << col;
    // This column stands for no stored field. The painter keeps a line colour in it, so it must
    // not answer to a field name.
    EXPECT_EQ(grid_.ColKey(3), "");
}

TEST_F(SchemGridTemplateTest, EachViewTypeLaysOutItsSlots)
{
    // The column count is the 19 data columns plus one for each letter: 5 letters make 24, 13 make
    // 32 and 29 make 48. The four layouts follow one another on the same grid, without a new start
    // in between.
    for (const SlotLayout& layout :
         {SlotLayout{0, 24, "GNOPW"}, SlotLayout{1, 32, "AFGLMNOPQRWXc"}, SlotLayout{2, 32, "GHIJKNOPSTUVW"},
          SlotLayout{3, 48, "ABCDEFGHIJKLMNOPQRSTUVWXYZabc"}}) {
        SCOPED_TRACE(layout.viewType);
        ASSERT_TRUE(SchemGridInitVisualVSG_3(grid_, layout.viewType, slotColumns_));
        EXPECT_EQ(grid_.Cols(), layout.cols);
        EXPECT_EQ(visualHeaders(), layout.letters);
        expectSlots(layout.letters);
        EXPECT_EQ(grid_.MergeCells(), flexMergeFree);
        EXPECT_EQ(grid_.ColKey(0), "DCI_RI_");
    }
}

TEST_F(SchemGridTemplateTest, NarrowerLayoutDropsColumnsAndTheWideOneComesBackWhole)
{
    ASSERT_TRUE(SchemGridInitVisualVSG_3(grid_, 3, slotColumns_));
    const VisualSlotColumns wide = slotColumns_;
    ASSERT_TRUE(SchemGridInitVisualVSG_3(grid_, 0, slotColumns_));
    EXPECT_EQ(grid_.Cols(), 24);
    EXPECT_EQ(grid_.ColIndex("E4E6_CID"), -1);
    // Slot Z keeps 44 from the wide view, but the grid now has only 24 columns. Positions may
    // therefore be used only for letters of the view laid out last.
    EXPECT_EQ(slotColumns_[size_t(SchemSlotOfLetter('Z'))], wide[size_t(SchemSlotOfLetter('Z'))]);  // stale
    EXPECT_EQ(slotColumns_[size_t(SchemSlotOfLetter('O'))], 21);

    // The second call finds the layout already in place and must change nothing, neither adding
    // columns nor moving them.
    ASSERT_TRUE(SchemGridInitVisualVSG_3(grid_, 3, slotColumns_));
    ASSERT_TRUE(SchemGridInitVisualVSG_3(grid_, 3, slotColumns_));
    EXPECT_EQ(slotColumns_, wide);
    expectSlots("ABCDEFGHIJKLMNOPQRSTUVWXYZabc");
}

TEST_F(SchemGridTemplateTest, LineColumnsKeepTheArrowWidthWhileTextColumnsFollowTheFont)
{
    ASSERT_TRUE(SchemGridInitVisualVSG_3(grid_, 3, slotColumns_));
    grid_.setRows(2);
    const int idCol = slotColumns_[size_t(SchemSlotOfLetter('J'))];
    grid_.setTextMatrix(1, idCol, "   A long cable ID");
    const int arrowPixels = TwipsToPixelsX(kArrowBoxWidthTwips);

    SchemSetGridFont(grid_, "Liberation Sans", 8);
    const int smallWidth = grid_.ColWidth(idCol);
    const int smallHeight = grid_.RowHeight(1);
    SchemSetGridFont(grid_, "Liberation Sans", 20);
    EXPECT_GT(grid_.ColWidth(idCol), smallWidth);
    EXPECT_GT(grid_.RowHeight(1), smallHeight);
    // These are the line columns. Their width is compared in pixels with the fixed arrow width
    // after the font has grown from 8 to 20.
    for (const char letter : QByteArray("BFHLNPRVXb"))
        EXPECT_EQ(TwipsToPixelsX(grid_.ColWidth(slotColumns_[size_t(SchemSlotOfLetter(letter))])), arrowPixels)
            << letter;
    EXPECT_EQ(grid_.Cell(FlexCellSetting::FontSize, 1, idCol).toDouble(), 20);
    // The font has to reach the header row and the fixed column too, not just the drawing cells.
    EXPECT_EQ(grid_.Cell(FlexCellSetting::FontName, 0, 0).toString(), "Liberation Sans");
}

}  // namespace
