/*
 * Checks the bit table and the popup menu functions, with the test answering the popups in place
 * of a user. A test first arms answerPopup with the index to choose, or -1 to dismiss, and may
 * pass a callback that records the shown captions. The popup call that follows returns the answer,
 * which is compared together with the recorded captions. Arming has to come first, because the
 * popup call itself delivers the result.
 */
#include "core/M_PopupMenus.h"
#include "shell/MenuFixture.h"

namespace {

TEST(BitTable, EntryFifteenCarriesTheSignBitsWithIt)
{
    EXPECT_EQ(gBitValue[0], 1);
    EXPECT_EQ(gBitValue[14], 16384);
    EXPECT_EQ(gBitValue[15], -32768);
    EXPECT_EQ(gBitValue[16], 65536);
    EXPECT_EQ(gBitValue[31], qint32(0x80000000u));
    // Widened to 32 bits the entry sets bits 15 to 31, so 0x10000 & gBitValue[15] is nonzero
    // although bit 15 is clear.
    EXPECT_EQ(0 | gBitValue[15], qint32(0xFFFF8000u));
}

class PopupMenus : public MenuTest {
protected:
    // The captions of the shown items of a popup, with "!" before a disabled and "*" before a
    // checked one; "-" for a separator.
    static QStringList shownItems(QMenu* menu)
    {
        QStringList shown;
        for (QAction* item : menu->actions())
            if (item->isSeparator() && item->isVisible())
                shown << "-";
            else if (item->isVisible())
                shown << QString(item->isEnabled() ? "" : "!") + (item->isChecked() ? "*" : "") + item->text();
        return shown;
    }

    static QStringList sixteen()
    {
        QStringList captions;
        for (int i = 0; i < 16; ++i)
            captions << QStringLiteral("c%1").arg(i);
        return captions;
    }
};

TEST_F(PopupMenus, FieldMenuShowsTheItemsOfTheMaskAndGivesTheChosenBit)
{
    FieldMenuRequest request{0, 7};
    EXPECT_FALSE(PopupFieldMenu(request)) << "nothing to show";

    QStringList shown;
    request.ShowMask = 0x1;
    answerPopup(0, [&](QMenu* menu) { shown = shownItems(menu); });
    EXPECT_TRUE(PopupFieldMenu(request));
    EXPECT_EQ(shown, QStringList({"Every Value", "-"}));
    EXPECT_EQ(request.ChosenBit, 1);

    request.ShowMask = 0x8000;
    // Index 16 stands for bit 15: positions count hidden items too, and the separator after the
    // first item takes one. The chosen bit comes back as positive 32768, unlike entry 15 of the
    // table.
    answerPopup(16, [&](QMenu* menu) { shown = shownItems(menu); });
    EXPECT_TRUE(PopupFieldMenu(request));
    EXPECT_EQ(shown, QStringList({"COPY All B Data to A"}));
    EXPECT_EQ(request.ChosenBit, 32768);

    request.ShowMask = 0x8000 | 0x200000;
    answerPopup(-1);
    EXPECT_FALSE(PopupFieldMenu(request)) << "dismissed";
    EXPECT_EQ(request.ChosenBit, 32768) << "left as it was";
    EXPECT_EQ(main->MenuClosed, -1);
}

TEST_F(PopupMenus, ListMenusShowTheirCaptionsWithEnabledBitsAndChecks)
{
    QStringList shown;
    answerPopup(3, [&](QMenu* menu) { shown = shownItems(menu); });
    EXPECT_EQ(PopupMenuList(sixteen(), 0x7FFF), 3);
    EXPECT_EQ(shown.size(), 16);
    EXPECT_EQ(shown.last(), "!c15");

    QStringList captions = sixteen();
    captions[2].clear();
    captions[4] = "-";
    QList<bool> checked(16, false);
    checked[1] = checked[2] = true;
    answerPopup(-1, [&](QMenu* menu) { shown = shownItems(menu); });
    // The mask clears bit 3 alone, so c3 is disabled. The empty caption at 2 is left out although
    // it is checked, and the items after it keep their own bits.
    EXPECT_EQ(PopupMenuChecked(captions, checked, 0xFFFF & ~0x8), -1);
    EXPECT_EQ(shown.mid(0, 5), QStringList({"c0", "*c1", "!c3", "-", "c5"}));

    answerPopup(2, [&](QMenu* menu) { shown = shownItems(menu); });
    EXPECT_EQ(PopupMenuGroups({"Group", "-", "Other"}), 2);
    EXPECT_EQ(shown, QStringList({"Group", "-", "Other"}));
}

TEST_F(PopupMenus, BitsMenuEnablesAndChecksItemsByTheirBits)
{
    BitsMenuRequest request;
    // -3 has every bit set except bit 1, so only b1 is disabled.
    request.EnabledBits = -3;
    request.CheckedBits = 0x4;
    for (int i = 0; i < 31; ++i)
        request.Captions[i] = QStringLiteral("b%1").arg(i);
    request.Captions[30].clear();
    QStringList shown;
    answerPopup(2, [&](QMenu* menu) { shown = shownItems(menu); });
    EXPECT_EQ(PopupMenuBits(request), 2);
    ASSERT_EQ(shown.size(), 30);
    EXPECT_EQ(shown.mid(0, 4), QStringList({"b0", "!b1", "*b2", "b3"}));
}

}  // namespace
