/*
 * Tests how the equipment grid takes its columns from two texts in the slot record and turns its
 * widths back into text. In the layout text the place of a letter is the column, the letter its
 * display order and its case whether it is shown. In the width text each column has one character.
 * The tests set the slot, call EQGridInit and look at the grid, and at the slot and log when a
 * text was unusable.
 */
#include <gmock/gmock.h>

#include "core/data/M_SlotRecord.h"
#include "equipment/M_EQGrid.h"
#include "equipment/m_equipment.h"
#include "platform/ui/DBGrid.h"
#include "support/LabelDatabase.h"

namespace {

class EquipmentGridTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        // The slot is global, so it is emptied before the layout is set.
        gDBSlots[kSlot] = DBSlotInfo();
        gDBSlots[kSlot].EQCORVIS = kEQDefaultColumnLayout;
    }
    void TearDown() override
    {
        gDBSlots[kSlot] = DBSlotInfo();
        LabelDatabaseTest::TearDown();
    }

    // The columns split 1 shows, in display order.
    std::vector<int> shownInOrder()
    {
        std::vector<std::pair<int, int>> byOrder;
        for (int i = 0; i < grid.Columns().Count(); ++i)
            if (grid.SplitColumnVisible(1, i))
                byOrder.push_back({grid.Columns(i).Order(), i});
        // Pairs sort by their first member, the display order; the column index only travels
        // along.
        std::sort(byOrder.begin(), byOrder.end());
        std::vector<int> columns;
        for (const auto& [order, column] : byOrder)
            columns.push_back(column);
        return columns;
    }

    static constexpr qint16 kSlot = 3;
    DBGrid grid;
};

TEST_F(EquipmentGridTest, TheDefaultLayoutFreezesTheNameAndShowsTheOther24InTableOrder)
{
    ASSERT_TRUE(EQGridInit(grid, true, kSlot));
    ASSERT_EQ(grid.Columns().Count(), kEQColumnCount);
    ASSERT_EQ(grid.SplitCount(), 2);
    EXPECT_EQ(grid.SplitSize(0), kEQNameSplitTwips);
    // The name stands alone in split 0, which keeps it in view while split 1 scrolls.
    for (int i = 0; i < kEQColumnCount; ++i)
        EXPECT_EQ(grid.SplitColumnVisible(0, i), i == 0) << i;
    std::vector<int> expected;
    for (int i = 1; i <= 24; ++i)
        expected.push_back(i);
    EXPECT_EQ(shownInOrder(), expected);
    EXPECT_FALSE(grid.AllowUpdate());
    EXPECT_EQ(grid.Columns(3).DataField(), "TEQLOC");
    EXPECT_EQ(grid.Columns(3).DataWidth(), 255);
    EXPECT_EQ(grid.Columns(7).DataWidth(), 0);
    EXPECT_TRUE(grid.Columns(0).Button());
    EXPECT_TRUE(grid.Columns(1).Button());
    EXPECT_FALSE(grid.Columns(2).Button());
    // Column 6 shows words for stored numbers, and a number outside its list is not accepted.
    EXPECT_EQ(grid.Columns(6).valueItems().displayText(1), "Warn if Error");
    EXPECT_FALSE(grid.Columns(6).valueItems().accepts(3));
}

TEST_F(EquipmentGridTest, ALowerCaseLetterHidesItsColumnWhereItStands)
{
    ASSERT_TRUE(EQGridInit(grid, true, kSlot));
    // Column 3 hidden and moved to place 4, column 4 to place 3.
    gDBSlots[kSlot].EQCORVIS = "ABCeDFGHIJKLMNOPQRSTUVWXY";
    // The second call works on the grid already set up and only has to apply the new layout.
    ASSERT_TRUE(EQGridInit(grid, false, kSlot));
    EXPECT_FALSE(grid.SplitColumnVisible(1, 3));
    EXPECT_EQ(grid.Columns(3).Order(), 4);
    EXPECT_EQ(grid.Columns(4).Order(), 3);
    // Place 3 holds "e", so column 3 is hidden with order 4; place 4 holds "D", so column 4 is
    // shown with order 3 and follows column 2.
    std::vector<int> expected = {1, 2, 4};
    for (int i = 5; i <= 24; ++i)
        expected.push_back(i);
    EXPECT_EQ(shownInOrder(), expected);
}

TEST_F(EquipmentGridTest, ADamagedLayoutFallsBackToTheDefaultAndIsLogged)
{
    // In turn: A twice, a Z beyond the 25th letter, one letter too many, and a short text that
    // skips C.
    for (const QString& damaged : {QString("AACDEFGHIJKLMNOPQRSTUVWXY"), QString("ABCDEFGHIJKLMNOPQRSTUVWXZ"),
                                   QString("ABCDEFGHIJKLMNOPQRSTUVWXYA"), QString("ABD")}) {
        gDBSlots[kSlot].EQCORVIS = damaged;
        ASSERT_TRUE(EQGridInit(grid, true, kSlot));
        EXPECT_EQ(gDBSlots[kSlot].EQCORVIS, kEQDefaultColumnLayout) << damaged.toStdString();
        EXPECT_EQ(shownInOrder().size(), 24u);
    }
    EXPECT_EQ(logLines().filter("damaged equipment column layout").size(), 4);
    // A short text is valid if it holds exactly the first letters, each once, in any order and
    // case: "cBa" passes where "ABD" fails.
    for (const QString& sound : {QString(), QString("ABC"), QString("cBa"), kEQDefaultColumnLayout.toLower()})
        EXPECT_TRUE(EQ_ColLayoutValid(sound)) << sound.toStdString();
}

TEST_F(EquipmentGridTest, WidthsComeFromOneCharacterAColumnAndGoBackTheSameWay)
{
    // A width is the character code less 48, times 100: "z" is 122, so 7400, and "0" is 48, so a
    // width of 0.
    QString widths(kEQColumnCount, QChar('A'));
    widths[2] = 'z';
    widths[3] = '0';
    gDBSlots[kSlot].EQCORWID = widths;
    ASSERT_TRUE(EQGridInit(grid, true, kSlot));
    EXPECT_EQ(grid.Columns(2).Width(), 7400);
    EXPECT_EQ(grid.Columns(3).Width(), 0);
    EXPECT_EQ(grid.Columns(4).Width(), ('A' - 48) * 100);

    grid.Columns(2).setWidth(7500);
    grid.Columns(4).setWidth(1250);  // half a hundred goes to the even one
    grid.Columns(5).setWidth(1350);
    const QString saved = EQGridWidthString(grid);
    // 7500 would need the character after "z", so it is saved as "z" and comes back as 7400.
    EXPECT_EQ(saved[2], QChar('z'));
    EXPECT_EQ(saved[3], QChar('0'));
    // 12.5 rounds to 12 and 13.5 to 14, so halves do not always go up.
    EXPECT_EQ(saved[4], QChar(48 + 12));
    EXPECT_EQ(saved[5], QChar(48 + 14));
}

TEST_F(EquipmentGridTest, AWidthStringOfTheWrongLengthIsDroppedAndTheWidthsKept)
{
    ASSERT_TRUE(EQGridInit(grid, true, kSlot));
    grid.Columns(2).setWidth(900);
    gDBSlots[kSlot].EQCORWID = "zzz";
    // A text of the wrong length cannot be matched to columns, so it is emptied in the slot and
    // the grid keeps the 900 set above.
    ASSERT_TRUE(EQGridInit(grid, false, kSlot));
    EXPECT_EQ(gDBSlots[kSlot].EQCORWID, "");
    EXPECT_EQ(grid.Columns(2).Width(), 900);
    EXPECT_EQ(logLines().filter("column widths of the wrong length").size(), 1);
}

}  // namespace
