/*
 * Checks the label field tables and the value lists built on them. The caption and name arrays are
 * read by index, the grid's lists are filled into ValueItems and asked for display texts and
 * accepted values, and the dialog lists are filled into real widgets and read back. No database is
 * needed, but the combo steps share one box, so their order matters.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>
#include <gmock/gmock.h>

#include "labelrows/M_CLFields.h"
#include "labels/base/M_CLFieldCombos.h"

namespace {

// Flattens the combo to one "text=data" string per row, such as "Yes=-1", so a single comparison
// covers texts, item data and order.
QStringList Items(const QComboBox& combo)
{
    QStringList items;
    for (int row = 0; row < combo.count(); ++row)
        items << combo.itemText(row) + "=" + combo.itemData(row).toString();
    return items;
}

TEST(CLFieldTable, HoldsTheThirtyNineCaptionsAndFields)
{
    const std::tuple<int, QString, QString> entries[] = {
        {0, "A - Equipment", "TEQ.TEQNA"}, {4, "A - Note", "LZZAPNO"},
        {6, "Signal Type", "NA"},          {7, "B - Equipment", "TEQ_A.TEQNA"},
        {17, "CID Leading 0's", "LZZINZ"}, {28, "Reported", "LZZRE"},
        {29, "Deleted", "LZZDE"},          {33, "Unique", "LZZUN"},
        {38, "Rec ID", "G_TZZPC"},
    };
    for (const auto& [index, caption, field] : entries) {
        EXPECT_EQ(gCLFieldCaption[index], caption);
        EXPECT_EQ(gCLFieldName[index], field);
    }
    // A set drops duplicates, so a name used for two fields would make the size fall short of
    // CLFieldCount.
    EXPECT_EQ(QSet<QString>(std::begin(gCLFieldName), std::end(gCLFieldName)).size(), CLFieldCount);
    EXPECT_EQ(QSet<QString>(std::begin(gCLFieldCaption), std::end(gCLFieldCaption)).size(), CLFieldCount);
}

TEST(CLFieldTable, GridValueListsTranslateAndRefuseUnlistedValues)
{
    ValueItems flow;
    ASSERT_TRUE(VItemSigFlow(flow));
    EXPECT_EQ(flow.Presentation, ValuePresentation::ComboBox);
    EXPECT_EQ(flow.MaxComboItems, 3);
    EXPECT_EQ(flow.displayText(0), "A To/From B");
    EXPECT_EQ(flow.displayText(2), "B to A");
    EXPECT_TRUE(flow.accepts(2));
    EXPECT_FALSE(flow.accepts(3));

    ValueItems digits;
    ASSERT_TRUE(VItemYesNo(digits));
    EXPECT_EQ(digits.MaxComboItems, 10);
    EXPECT_EQ(digits.displayText(9), "9");
    EXPECT_FALSE(digits.accepts(10));

    ValueItems modes;
    ASSERT_TRUE(VItemCID(modes));
    ASSERT_EQ(modes.Items.size(), 5u);
    EXPECT_EQ(modes.displayText(1), "Text, Number, Text");
    EXPECT_EQ(modes.displayText(4), "Text Only");

    // The copy starts with the five mode items, so finding it empty afterwards proves that the
    // call clears them.
    ValueItems check = modes;
    ASSERT_TRUE(VItemYesNoCheck(check));
    EXPECT_EQ(check.Presentation, ValuePresentation::CheckBox);
    EXPECT_TRUE(check.Items.empty());
    // With no items to match against, a check box still has to take -1, the data the Yes/No combo
    // gives Yes.
    EXPECT_TRUE(check.accepts(-1));
}

TEST(CLFieldTable, DialogListsAreFilledWithTheirItemData)
{
    QComboBox combo;
    // A leftover row, missing from the next expected list, shows that filling replaces what was
    // there.
    combo.addItem("old");
    VItemCIDCombo(&combo);
    EXPECT_EQ(Items(combo), QStringList({"Text, Number=0", "Text, Number, Text=1", "Number, Text=2", "Number Only=3",
                                         "Text Only=4"}));
    EXPECT_TRUE(VItemSigFlowCombo(&combo));
    EXPECT_EQ(Items(combo), QStringList({"A to/from B=0", "A to B=1", "B to A=2"}));
    VItemYesNoCombo(&combo);
    EXPECT_EQ(Items(combo), QStringList({"Yes=-1", "No=0"}));
    // The last argument decides whether the box is emptied first: false adds a third row after Yes
    // and No, true leaves just the new one.
    VItemComboAddItem(&combo, "Maybe", 7, false);
    EXPECT_EQ(Items(combo).last(), "Maybe=7");
    EXPECT_EQ(combo.count(), 3);
    VItemComboAddItem(&combo, "Only", 1, true);
    EXPECT_EQ(Items(combo), QStringList({"Only=1"}));
    VItemDigitsCombo(&combo);
    EXPECT_EQ(combo.count(), 10);
    EXPECT_EQ(Items(combo).last(), "9=9");

    QListWidget list;
    VItemCLFieldList(&list);
    ASSERT_EQ(list.count(), CLFieldCount);
    EXPECT_EQ(list.item(38)->text(), "Rec ID");
    EXPECT_EQ(list.item(38)->data(Qt::UserRole).toInt(), 38);

    // A widget of another kind has to be left unchanged.
    QLineEdit other("untouched");
    VItemCLFieldList(&other);
    EXPECT_EQ(other.text(), "untouched");
}

}  // namespace
