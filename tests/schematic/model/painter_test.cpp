/*
 * Paints a small drawing into a real grid and checks texts, colours and line pictures cell by
 * cell. The fixture builds the drawing rows with SchemCreateDataStructX_1, lays out a new grid for
 * the view and lets SchemDrawCctVSG_4 fill it; that order matters, because the painter reads the
 * stored rows and places cells through slotColumns_. Line pictures are tested at a few fixed
 * pixels instead of against whole images. The tests then vary the view, the excluded flags and the
 * display mode, and end with an empty drawing and a failing one.
 */
#include "SchematicFixture.h"
#include "core/data/M_SlotRecord.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbColour.h"
#include "schematic/model/M_SchemDraw.h"
#include "schematic/model/M_SchemRows.h"
#include "schematic/window/SchemGridLayout.h"
#include "schematic/window/SchemGridPainter.h"

namespace {

// VB colours are stored as 0xBBGGRR, so this one has red 0x56, green 0x34 and blue 0x12. As red
// and blue differ, a picture drawn without the conversion would not match.
constexpr qint32 kSignalLine = 0x123456;
constexpr qint32 kSignalBack = 0x654321;
constexpr qint32 kGrey = 0xD0D0D0;

QColor PixelOf(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// The line pictures' points, in pixels of 15 twips: a point of the shaft, one above it in the
// background, one on each head and the shaft's first pixel.
constexpr QPoint kShaft{16, 7}, kAboveShaft{16, 2}, kRightHead{26, 3}, kLeftHead{4, 3}, kShaftStart{0, 7};

TEST(SchemLinePicture, HeadsAndShaftFollowTheStyle)
{
    ASSERT_EQ(TwipsPerPixelX(), 15.0);  // the points below are the drawing's own pixels
    const QColor line = VbColorToQColor(kSignalLine), back = VbColorToQColor(kSignalBack);
    const QImage both = SchemLinePicture(2, true, kSignalLine, kSignalBack);
    EXPECT_EQ(both.size(), QSize(33, 15));
    EXPECT_EQ(PixelOf(both, kShaft.x(), kShaft.y()), line);
    EXPECT_EQ(PixelOf(both, kAboveShaft.x(), kAboveShaft.y()), back);
    EXPECT_EQ(PixelOf(both, kRightHead.x(), kRightHead.y()), line);
    // The left head's edge may fall one pixel lower when it is drawn, so either of the two pixels
    // will do.
    EXPECT_TRUE(PixelOf(both, kLeftHead.x(), kLeftHead.y()) == line
                || PixelOf(both, kLeftHead.x(), kLeftHead.y() + 1) == line);

    // Style 1 has a head on the right only, and its shaft begins at the very first pixel.
    const QImage oneWay = SchemLinePicture(1, true, kSignalLine, kSignalBack);
    EXPECT_EQ(PixelOf(oneWay, kRightHead.x(), kRightHead.y()), line);
    EXPECT_EQ(PixelOf(oneWay, kLeftHead.x(), kLeftHead.y()), back);
    EXPECT_EQ(PixelOf(oneWay, kShaftStart.x(), kShaftStart.y()), line);

    // Without heads a both-ways shaft still starts one pixel in.
    const QImage plainBoth = SchemLinePicture(2, false, kSignalLine, kSignalBack);
    EXPECT_EQ(PixelOf(plainBoth, kShaftStart.x(), kShaftStart.y()), back);
    EXPECT_EQ(PixelOf(plainBoth, 1, 7), line);
    EXPECT_EQ(PixelOf(plainBoth, kRightHead.x(), kRightHead.y()), back);

    // A style other than the two known ones is drawn in the fixed colour 0x7F7FFF, whatever line
    // colour is passed, and still gets its right head.
    const QImage odd = SchemLinePicture(3, true, kSignalLine, kSignalBack);
    EXPECT_EQ(PixelOf(odd, kShaft.x(), kShaft.y()), VbColorToQColor(0x7F7FFF));
    EXPECT_EQ(PixelOf(odd, kRightHead.x(), kRightHead.y()), VbColorToQColor(0x7F7FFF));
}

// A drawing around P: source X (on a signal) with its own source W and branch Z, destinations Y
// and V.
class PainterTest : public SchematicTest {
protected:
    void SetUp() override
    {
        SchematicTest::SetUp();
        // The font and display mode come from a global slot, which is why TearDown() puts it back
        // to its defaults for the tests that follow.
        gDBSlots[0].DSFNT = "Liberation Sans";
        gDBSlots[0].DSFNTS = 8;
        gDBSlots[0].DZZSFDM = 0;
        // The quote, brackets and star have a meaning in SQL strings or Like patterns. The name
        // must still reach the grid unchanged.
        p_ = addEquipment("O'Neil [A]*", 0x0000FF, 0x00FF00);
        x_ = addEquipment("X", 0x111111, 0xEEEEEE);
        w_ = addEquipment("W");
        z_ = addEquipment("Z");
        y_ = addEquipment("Y", 0x222222, 0xDDDDDD);
        v_ = addEquipment("V");
        const qint32 signal = addSignal("Audio", kSignalLine, kSignalBack);
        // Only this cable carries a signal, so its line has colours of its own, while the others
        // show the default look.
        fromX_ = addCable(Cable{.endA = x_, .endB = p_, .id = "CX", .termA = "XA", .termB = "PB", .signal = signal});
        fromW_ = addCable(Cable{.endA = w_, .endB = x_, .id = "CW", .termA = "WA", .termB = "XB"});
        toZ_ = addCable(x_, z_);
        toY_ = addCable(Cable{.endA = p_, .endB = y_, .id = "CY", .termA = "PA", .termB = "YB"});
        toV_ = addCable(p_, v_);
        rebuild();
    }
    void TearDown() override
    {
        gDBSlots[0] = DBSlotInfo{};
        SchematicTest::TearDown();
    }

    // Builds the rows and paints them in `viewType`.
    void paint(qint32 viewType)
    {
        // The odd view types, 1 and 3, are the wide ones and need rows built with the close-up
        // flag 0; 0 and 2 need -1. Cable data changes the grid's columns but not the way the rows
        // are built.
        ASSERT_TRUE(SchemCreateDataStructX_1(viewType & 1 ? 0 : -1, 0, *db_, p_));
        repaint(viewType);
    }
    void repaint(qint32 viewType)
    {
        // Each painting starts from a new grid, so nothing from an earlier view can be mistaken
        // for this one's output.
        grid_ = std::make_unique<FlexGrid>();
        ASSERT_TRUE(SchemGridInitDataVSG(*grid_));
        ASSERT_TRUE(SchemGridInitVisualVSG_3(*grid_, viewType, slotColumns_));
        SchemDrawWindow window;
        ASSERT_TRUE(SchemDrawCctVSG_4(window, *grid_, *db_, viewType, slotColumns_, painted_));
        // After drawing, the window must no longer count as loading and the grid must be redrawing
        // again.
        EXPECT_FALSE(window.ILoading);
        EXPECT_TRUE(grid_->Redraw());
    }

    int col(char letter) const { return slotColumns_[size_t(SchemSlotOfLetter(letter))]; }
    // The first drawing row whose painted row holds `value` in row-store column `dataCol`.
    int rowOf(int dataCol, qint32 value) const
    {
        for (int row = 1; row < grid_->Rows(); ++row)
            if (painted_.value(row, dataCol) == value)
                return row;
        ADD_FAILURE() << "no row with " << value << " in column " << dataCol;
        // The failure is already recorded, so a valid row is returned to let the test go on
        // without reading outside the grid.
        return 1;
    }
    QString text(int row, char letter) const { return grid_->TextMatrix(row, col(letter)); }
    QImage picture(int row, char letter) const
    {
        return grid_->Cell(FlexCellSetting::Picture, row, col(letter)).value<QPixmap>().toImage();
    }
    QColor cellColour(FlexCellSetting setting, int row, char letter) const
    {
        return grid_->Cell(setting, row, col(letter)).value<QColor>();
    }
    // The line and background colour of a cell's line picture, empty when it has none.
    std::pair<QColor, QColor> lineLook(int row, char letter) const
    {
        const QImage image = picture(row, letter);
        if (image.isNull())
            return {};
        // The shaft's pixel gives the line colour and the one five pixels above it the background.
        return {image.pixelColor(kShaft), image.pixelColor(kAboveShaft)};
    }
    bool hasRightHead(int row, char letter) const
    {
        return lineLook(row, letter).first == picture(row, letter).pixelColor(kRightHead);
    }

    qint32 p_ = 0, x_ = 0, w_ = 0, z_ = 0, y_ = 0, v_ = 0;
    qint32 fromX_ = 0, fromW_ = 0, toZ_ = 0, toY_ = 0, toV_ = 0;
    std::unique_ptr<FlexGrid> grid_;
    SchemDrawnRows painted_;
    VisualSlotColumns slotColumns_{};
};

TEST_F(PainterTest, CloseUpDrawsSourcesCentreAndDestinations)
{
    paint(0);
    // Data columns 8 and 16 hold the source and the destination next to the centre; the wide views
    // also use 6 for the source's own source and 10 for its branch.
    const int xRow = rowOf(8, x_), yRow = rowOf(16, y_);
    EXPECT_EQ(text(xRow, 'G'), "   X");
    EXPECT_EQ(cellColour(FlexCellSetting::ForeColor, xRow, 'G'), VbColorToQColor(0x111111));
    EXPECT_EQ(cellColour(FlexCellSetting::BackColor, xRow, 'G'), VbColorToQColor(0xEEEEEE));
    EXPECT_EQ(lineLook(xRow, 'N'), std::pair(VbColorToQColor(kSignalLine), VbColorToQColor(kSignalBack)));
    EXPECT_TRUE(hasRightHead(xRow, 'N'));
    EXPECT_EQ(text(yRow, 'W'), "   Y");
    // CY has no signal, so it is drawn in black on 0xF0F0F0.
    EXPECT_EQ(lineLook(yRow, 'P'), std::pair(VbColorToQColor(0), VbColorToQColor(0xF0F0F0)));
    EXPECT_TRUE(picture(yRow + 1, 'P').isNull());  // the spacer below draws no cable

    // The centre is one box over every row, under its exact name.
    const int last = grid_->Rows() - 1;
    for (int row = 1; row <= last; ++row)
        EXPECT_EQ(text(row, 'O'), "   O'Neil [A]*");
    EXPECT_EQ(cellColour(FlexCellSetting::BackColor, last, 'O'), VbColorToQColor(0x00FF00));
    // The merged box runs from row 1 to the last row, so its span equals the number of rows below
    // the header.
    EXPECT_EQ(grid_->rowSpan(1, col('O')), last);
    EXPECT_EQ(grid_->TextMatrix(last, 0), QString::number(last));
    EXPECT_EQ(grid_->TextMatrix(0, col('O')), "O");
}

TEST_F(PainterTest, WideViewRunsTheCentreCablesThroughTheBranchColumns)
{
    paint(1);
    const int xRow = rowOf(8, x_), zRow = rowOf(10, z_), yRow = rowOf(16, y_);
    // L, M and N carry the run, the head in N only; the M piece spans its column.
    EXPECT_EQ(lineLook(xRow, 'L').first, VbColorToQColor(kSignalLine));
    EXPECT_FALSE(hasRightHead(xRow, 'L'));
    EXPECT_TRUE(hasRightHead(xRow, 'N'));
    // M is a text column whose width follows the font, so its piece of the line has to be as wide
    // as the column, not the fixed arrow width. Otherwise the run would have a gap.
    EXPECT_EQ(picture(xRow, 'M').width(), TwipsToPixelsX(grid_->ColWidth(col('M'))));
    EXPECT_EQ(lineLook(xRow, 'M').first, VbColorToQColor(kSignalLine));
    // Column 1 says which run piece the row has: 1 for the one through M, and 2, as on Y's row
    // below, for the one through Q. Columns 2 and 3 hold the line and background colour of the M
    // piece.
    EXPECT_EQ(grid_->ValueMatrix(xRow, 1), 1);
    EXPECT_EQ(grid_->ValueMatrix(xRow, 2), kSignalLine);
    EXPECT_EQ(grid_->ValueMatrix(xRow, 3), kSignalBack);
    EXPECT_EQ(text(xRow, 'A'), "   W");
    EXPECT_TRUE(hasRightHead(xRow, 'F'));
    // The branch: its box in M and an arrow in L, never on a row of an E1-E0 cable.
    EXPECT_EQ(text(zRow, 'M'), "   Z");
    EXPECT_TRUE(hasRightHead(zRow, 'L'));
    EXPECT_EQ(text(xRow, 'M'), "");
    // The destination's run: P, Q and R with the head in R, and the Q piece in the mask.
    EXPECT_TRUE(hasRightHead(yRow, 'R'));
    EXPECT_FALSE(hasRightHead(yRow, 'P'));
    EXPECT_EQ(grid_->ValueMatrix(yRow, 1), 2);
    // Column 5 holds the background of the Q piece, here the default one because the cable to Y
    // has no signal.
    EXPECT_EQ(grid_->ValueMatrix(yRow, 5), 0xF0F0F0);
    // Equal neighbouring names merge: X's block is one box.
    EXPECT_EQ(grid_->rowSpan(xRow, col('G')), rowOf(10, z_) - xRow + 1);
}

TEST_F(PainterTest, CableDataViewsWriteTerminationsOrientedByTheKnownEnd)
{
    paint(2);
    const int xRow = rowOf(8, x_), yRow = rowOf(16, y_);
    // The three columns read from source to destination, so XA at X comes first and PB at P last.
    // On the output side PA at P comes first.
    EXPECT_EQ(QStringList({text(xRow, 'I'), text(xRow, 'J'), text(xRow, 'K')}),
              QStringList({"   XA", "   CX", "   PB"}));
    EXPECT_TRUE(hasRightHead(xRow, 'H'));
    EXPECT_EQ(QStringList({text(yRow, 'S'), text(yRow, 'T'), text(yRow, 'U')}),
              QStringList({"   PA", "   CY", "   YB"}));
    EXPECT_TRUE(hasRightHead(yRow, 'V'));

    paint(3);
    // View 3 needs rows built as wide ones, which paint() does anew, so the row numbers from view
    // 2 no longer apply.
    const int wRow = rowOf(6, w_);
    EXPECT_EQ(QStringList({text(wRow, 'C'), text(wRow, 'D'), text(wRow, 'E')}),
              QStringList({"   WA", "   CW", "   XB"}));
    EXPECT_TRUE(hasRightHead(wRow, 'B'));
    EXPECT_EQ(text(rowOf(8, x_), 'I'), "   XA");
}

TEST_F(PainterTest, ExcludedItemsAreGreyOnlyInDisplayModeZero)
{
    ASSERT_TRUE(SchemCreateDataStructX_1(-1, 0, *db_, p_));
    // The flags are set after the rows are built, so the drawing keeps its rows and only the
    // painter's look-ups see the change.
    db_->Execute("UPDATE TEQ SET TEQGPL2_T = 1 WHERE G_TZZPC = " + QString::number(y_), dao::dbFailOnError);
    db_->Execute("UPDATE A SET LZZEXCL_T = 1 WHERE G_TZZPC = " + QString::number(fromX_), dao::dbFailOnError);
    db_->Execute("UPDATE A SET LZZPDIR = 3 WHERE G_TZZPC = " + QString::number(toV_), dao::dbFailOnError);

    repaint(0);
    const int xRow = rowOf(8, x_), yRow = rowOf(16, y_), vRow = rowOf(16, v_);
    // An excluded box turns grey with black text, and an excluded cable becomes a grey line on
    // white. Both lose their own colours, even those of a signal.
    EXPECT_EQ(cellColour(FlexCellSetting::BackColor, yRow, 'W'), VbColorToQColor(kGrey));
    EXPECT_EQ(cellColour(FlexCellSetting::ForeColor, yRow, 'W'), VbColorToQColor(0));
    EXPECT_EQ(lineLook(xRow, 'N'), std::pair(VbColorToQColor(kGrey), VbColorToQColor(0xFFFFFF)));
    // Direction 3 is neither one-way nor both-ways, so this cable gets the fixed colour for odd
    // styles.
    EXPECT_EQ(lineLook(vRow, 'P').first, VbColorToQColor(0x7F7FFF));

    // Just the display mode changes here. The excluded flags are still set, yet the box and the
    // line are back in their own colours.
    gDBSlots[0].DZZSFDM = 1;
    repaint(0);
    EXPECT_EQ(cellColour(FlexCellSetting::BackColor, yRow, 'W'), VbColorToQColor(0xDDDDDD));
    EXPECT_EQ(lineLook(xRow, 'N'), std::pair(VbColorToQColor(kSignalLine), VbColorToQColor(kSignalBack)));
}

TEST_F(PainterTest, EmptyDrawingLeavesTheHeaderRowOnly)
{
    db_->Execute("DELETE * FROM S_C_H_", dao::dbFailOnError);
    // repaint() expects the drawing call to succeed, so having no rows counts as a normal result
    // and not as a failure.
    repaint(3);
    EXPECT_EQ(grid_->Rows(), 1);
}

TEST_F(PainterTest, FailedLookupStopsTheDrawingAndRestoresTheGrid)
{
    // The rows are built before the table is dropped, so it is the drawing that fails. The grid is
    // then set up by hand because repaint() would demand success.
    ASSERT_TRUE(SchemCreateDataStructX_1(-1, 0, *db_, p_));
    db_->Execute("DROP TABLE SD_", dao::dbFailOnError);
    grid_ = std::make_unique<FlexGrid>();
    ASSERT_TRUE(SchemGridInitDataVSG(*grid_));
    ASSERT_TRUE(SchemGridInitVisualVSG_3(*grid_, 0, slotColumns_));
    SchemDrawWindow window;
    EXPECT_FALSE(SchemDrawCctVSG_4(window, *grid_, *db_, 0, slotColumns_, painted_));
    // No painted rows may remain after the failure, and the loading flag and redrawing have to be
    // restored just as after a successful drawing; otherwise the grid would stay frozen.
    EXPECT_TRUE(painted_.rows.empty());
    EXPECT_EQ(gErrRec.Source, "SchemDrawCctVSG_4");
    EXPECT_FALSE(window.ILoading);
    EXPECT_TRUE(grid_->Redraw());
}

}  // namespace
