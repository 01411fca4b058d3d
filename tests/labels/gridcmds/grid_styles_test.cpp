#include <gtest/gtest.h>

#include "GridFixture.h"
#include "labels/grid/F_CLGridStyles.h"

namespace {

struct RowStyleCase {
    LabelRowMarks marks;
    QColor fore;  // invalid: the grid's own
    QColor back;
};

TEST(LabelRowStyle, CurrentThenDeletedThenPrintedAndTaggedBackground)
{
    const QColor none, red(255, 0, 0), green(0, 128, 1), yellow(255, 255, 192);
    const RowStyleCase cases[] = {
        {{false, false, false, false}, none, none},
        {{true, true, true, true}, QColor(255, 255, 255), QColor(16, 16, 16)},
        {{false, true, true, false}, red, none},
        {{false, false, true, true}, green, yellow},
        {{false, false, false, true}, none, yellow},
    };
    for (const RowStyleCase& c : cases) {
        const DBGridStyle style = LabelRowStyle(c.marks);
        EXPECT_EQ(style.ForeColor, c.fore) << c.marks.current << c.marks.deleted << c.marks.printed << c.marks.tagged;
        EXPECT_EQ(style.BackColor, c.back) << c.marks.current << c.marks.deleted << c.marks.printed << c.marks.tagged;
    }
}

class GridStylesTest : public LabelGridTest {
protected:
    // The colour of the cell's background (a corner away from its text) on the grabbed image.
    QColor backAt(const QImage& image, int row, int col)
    {
        const QRect cell = cellRect(row, col);
        return image.pixelColor(cell.right() - 2, cell.bottom() - 2);
    }
    // Of the pixels of the cell that differ from its background, the one furthest from it: the
    // text's colour.
    QColor textAt(const QImage& image, int row, int col)
    {
        const QRect cell = cellRect(row, col).adjusted(1, 1, -1, -1);
        const QColor back = backAt(image, row, col);
        QColor best = back;
        int bestDistance = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const int distance = std::abs(c.red() - back.red()) + std::abs(c.green() - back.green())
                                     + std::abs(c.blue() - back.blue());
                if (distance > bestDistance) {
                    bestDistance = distance;
                    best = c;
                }
            }
        return best;
    }
    static bool near(const QColor& a, const QColor& b, int tolerance = 40)
    {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue())
               <= tolerance;
    }
};

TEST_F(GridStylesTest, RowsAndEquipmentAndSignalCellsTakeTheirColoursOnTheGrabbedGrid)
{
    // Equipment 1 blue on pink; signal 1 white on dark green.
    execute("INSERT INTO TEQ (TEQNA, TEQEQFC, TEQEQBC) VALUES ('RACK', 16711680, 13421823)");
    execute("INSERT INTO SD_ (NA, CA, AC, BC) VALUES ('AUDIO', 0, 16777215, 25600)");
    addLabels(6);
    execute("UPDATE A SET LZZDE = True, LZZPR = True WHERE LZZIC = 'L1'");  // deleted and printed
    execute("UPDATE A SET LZZPR = True, LZZTA = True WHERE LZZIC = 'L2'");  // printed and tagged
    execute("UPDATE A SET LZZAPPI = 1, LZZST = 1 WHERE LZZIC IN ('L0', 'L3')");
    execute("UPDATE A SET LZZBPPI = 999 WHERE LZZIC = 'L4'");  // names no equipment
    showGrid();
    CLGridStyler styler(grid.get(), [] { return qint16(0); });
    grid->setRow(0);  // L0 current
    grid->setCol(12);
    const QImage image = grab();

    const QColor nearBlack(16, 16, 16), white(255, 255, 255), pink(255, 204, 204), blue(0, 0, 255);
    const QColor darkGreen(0, 100, 0), yellow(255, 255, 192), grey(240, 240, 240);
    // The current row is white on near-black; its equipment and signal cells keep their colours.
    EXPECT_EQ(backAt(image, 0, 12), nearBlack);
    EXPECT_TRUE(near(textAt(image, 0, 12), white));
    EXPECT_EQ(backAt(image, 0, 0), pink);
    EXPECT_EQ(backAt(image, 0, 6), darkGreen);
    // Deleted over printed: red; printed and tagged: green on yellow.
    EXPECT_TRUE(near(textAt(image, 1, 12), QColor(255, 0, 0), 90)) << textAt(image, 1, 12).name().toStdString();
    EXPECT_EQ(backAt(image, 2, 12), yellow);
    EXPECT_TRUE(near(textAt(image, 2, 12), QColor(0, 128, 1), 90)) << textAt(image, 2, 12).name().toStdString();
    // A row of no marks, with equipment: the equipment cell in its own colours.
    EXPECT_EQ(backAt(image, 3, 0), pink);
    EXPECT_TRUE(near(textAt(image, 3, 0), blue, 120)) << textAt(image, 3, 0).name().toStdString();
    // No signal: black on light grey.  An equipment key naming no record: the row's colours.
    EXPECT_EQ(backAt(image, 4, 6), grey);
    EXPECT_EQ(backAt(image, 4, 7), backAt(image, 4, 12));
    EXPECT_EQ(backAt(image, 5, 0), backAt(image, 5, 12));
}

TEST_F(GridStylesTest, ChangedEquipmentColoursShowOnceTheSlotCountsTheChange)
{
    execute("INSERT INTO TEQ (TEQNA, TEQEQFC, TEQEQBC) VALUES ('RACK', 0, 13421823)");
    addLabels(2);
    execute("UPDATE A SET LZZAPPI = 1 WHERE LZZIC = 'L1'");
    showGrid();
    CLGridStyler styler(grid.get(), [] { return qint16(0); });
    grid->setRow(0);
    EXPECT_EQ(backAt(grab(), 1, 0), QColor(255, 204, 204));

    execute("UPDATE TEQ SET TEQEQBC = 65280");
    SyncCounters copy;
    SYNC_Bump(kSyncEquipChanged, 0, copy);
    grid->viewport()->update();
    EXPECT_EQ(backAt(grab(), 1, 0), QColor(0, 255, 0));
}

}  // namespace
