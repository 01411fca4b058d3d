/*
 * Checks a panel that shows the current label as a stack of caption and box pairs, one for each
 * visible grid column. Each test adds labels, shows the grid and only then calls build, because
 * the panel is created over that grid. From there the tests change the grid, call the panel
 * explicitly and read the pairs back. A pair is reached either by its place in the stack or by its
 * column number through positionOf, and the two differ once columns are reordered.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <numeric>

#include "GridFixture.h"
#include "labels/grid/F_CLGridQuickView.h"

namespace {

class QuickViewTest : public LabelGridTest {
protected:
    void build()
    {
        panel = std::make_unique<QuickViewPanel>(grid.get(), CLQuickViewRules());
        panel->resize(300, 400);
        panel->QuickViewBuild(false);
    }

    // The column index each shown pair carries, top to bottom, and whether the pairs follow one
    // another 4 pixels apart.
    std::vector<int> shownColumns(bool* noGaps = nullptr)
    {
        std::vector<int> columns;
        // Minus one means that no visible pair has been met yet, so the first pair's top is taken
        // as it is.
        int expectedTop = -1;
        bool tight = true;
        for (int k = 0; k < CLFieldCount; ++k) {
            if (panel->captionAt(k)->isHidden())
                continue;
            // The column number travels in the caption's Tag property, so it stays readable after
            // the pairs have been put in another order.
            columns.push_back(panel->captionAt(k)->property("Tag").toString().toInt());
            if (expectedTop >= 0 && panel->captionAt(k)->y() != expectedTop)
                tight = false;
            const QLineEdit* box = panel->boxAt(k);
            tight = tight && box->height() == panel->captionAt(k)->height() + 4;
            // A box at y 30 that is 24 high puts the next visible caption at 58. Hidden pairs are
            // skipped above, so a hole left by one shows up as a wrong top.
            expectedTop = box->y() + box->height() + 4;
        }
        if (noGaps)
            *noGaps = tight;
        return columns;
    }

    // Takes a column number, not a place in the stack, so it still finds the box after a reorder.
    QString valueOf(int col) { return panel->boxAt(panel->positionOf(col))->text(); }

    std::unique_ptr<QuickViewPanel> panel;
};

TEST_F(QuickViewTest, PairsFollowTheColumnOrderWithoutGaps)
{
    addLabels(2);
    showGrid();
    build();
    bool noGaps = false;
    std::vector<int> all(CLFieldCount);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(shownColumns(&noGaps), all);
    EXPECT_TRUE(noGaps);
    // Reading by place works here only because the order is still numeric, so place 18 holds
    // column 18.
    EXPECT_EQ(panel->captionAt(18)->text(), "Comment 1: ");

    // Column 18 to the front, column 3 hidden: rebuilt in the new order, no gap, no stale pair.
    grid->Columns(18).setOrder(0);
    grid->Columns(3).setVisible(false);
    panel->QuickViewBuild(true);
    panel->QuickViewBuild(false);
    const std::vector<int> columns = shownColumns(&noGaps);
    ASSERT_EQ(columns.size(), size_t(CLFieldCount - 1));
    EXPECT_EQ(columns.front(), 18);
    EXPECT_EQ(std::count(columns.begin(), columns.end(), 3), 0);
    EXPECT_TRUE(noGaps);

    // A larger grid font makes taller pairs, each box 4 pixels taller than its caption.
    const int before = panel->boxAt(0)->height();
    QFont larger = grid->font();
    larger.setPointSize(larger.pointSize() + 8);
    grid->setFont(larger);
    panel->QuickViewBuild(false);
    shownColumns(&noGaps);
    EXPECT_TRUE(noGaps);
    // Place 0 holds column 18 both before and after the font change, so the same pair is compared.
    EXPECT_GT(panel->boxAt(0)->height(), before);
}

TEST_F(QuickViewTest, BoxesShowTheCurrentLabelAfterEachMove)
{
    addLabels(3);
    execute("UPDATE A SET LZZC1 = 'first', LZZPR = True, LZZPDIR = 1 WHERE LZZIC = 'L0'");
    execute("UPDATE A SET LZZC1 = 'second', LZZPDIR = 7 WHERE LZZIC = 'L1'");
    showGrid();
    build();
    grid->setRow(0);
    panel->showCurrentRecord();
    EXPECT_EQ(valueOf(12), "L0");
    EXPECT_EQ(valueOf(18), "first");
    EXPECT_EQ(valueOf(27), "Yes");
    EXPECT_EQ(valueOf(5), "A to B");

    grid->setRow(1);
    panel->showCurrentRecord();
    EXPECT_EQ(valueOf(12), "L1");
    EXPECT_EQ(valueOf(18), "second");
    EXPECT_EQ(valueOf(27), "No");
    EXPECT_EQ(valueOf(5), "A To/From B");  // a stored flow outside 0 to 2
}

TEST_F(QuickViewTest, AnEditRefreshesItsGroupOfBoxes)
{
    addLabels(1);
    showGrid();
    build();
    grid->setRow(0);
    grid->Columns(9).setValue("CONN-B");
    grid->Columns(1).setValue("TERM-A");
    grid->Columns(15).setValue(42);
    // Columns 9 and 1 refresh together although only 9 is passed. Column 15 already holds 42 in
    // the grid, but its box must keep the old text until it is named itself.
    panel->QViewRefresh(9);  // the end and flow columns together
    EXPECT_EQ(valueOf(9), "CONN-B");
    EXPECT_EQ(valueOf(1), "TERM-A");
    EXPECT_NE(valueOf(15), "42");  // not in the group
    panel->QViewRefresh(15);
    EXPECT_EQ(valueOf(15), "42");
}

TEST_F(QuickViewTest, CurrentColumnPairTurnsRedAndThePreviousBlack)
{
    addLabels(1);
    showGrid();
    build();
    // A caption draws its text in the palette's WindowText colour, while a line edit uses Text,
    // which is why the last check of this test reads another role.
    auto colourOf = [&](int col) {
        return panel->captionAt(panel->positionOf(col))->palette().color(QPalette::WindowText);
    };
    // The first argument is the column being left and the second the one entered; -1 stands for no
    // previous column.
    panel->markCurrentColumn(-1, 18);
    EXPECT_EQ(colourOf(18), QColor(Qt::red));
    panel->markCurrentColumn(18, 19);
    EXPECT_EQ(colourOf(18), QColor(Qt::black));
    EXPECT_EQ(colourOf(19), QColor(Qt::red));

    // A rebuild leaves no pair red until the current cell moves again.
    panel->QuickViewBuild(true);
    panel->QuickViewBuild(false);
    EXPECT_EQ(colourOf(19), QColor(Qt::black));
    EXPECT_EQ(panel->boxAt(panel->positionOf(19))->palette().color(QPalette::Text), QColor(Qt::black));
}

}  // namespace
