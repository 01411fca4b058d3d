/*
 * Checks SchemMenuFor, which turns a cell code and the data of one drawing row into a menu of
 * captions, enabled flags and actions. Row builds an input whose keys come from the slot's own
 * index, so an action that reads the wrong slot shows up as a wrong number. Enabled and Shown
 * reduce a menu to a string and a count that fit in a table. The first test runs a list of codes
 * in and out of edit mode, the second pins the captions, keys and flags of chosen items.
 */
#include "schematic/window/SchemMenus.h"

#include <gmock/gmock.h>

#include "schematic/model/M_SchemRows.h"

namespace {

// One cell code with the number of captioned items and the enabled indexes expected out of edit
// mode (browsing) and in it (editing), written the way Enabled returns them.
struct MenuItemCase {
    const char* code;
    int shown;
    const char* browsing;
    const char* editing;
};

// A drawing row with every slot filled: equipment E<n> named "E<n>" with key 100 + entry, cables
// keyed 200 + entry.
SchemMenuInput Row(const QString& code, bool editMode)
{
    SchemMenuInput in;
    in.code = code;
    in.editMode = editMode;
    const std::pair<int, const char*> equipment[] = {{kRowE2, "E2"}, {kRowE1, "E1"}, {kRowE3, "E3"}, {kRowE0, "E0"},
                                                     {kRowE5, "E5"}, {kRowE4, "E4"}, {kRowE6, "E6"}};
    for (const auto& [entry, name] : equipment) {
        in.values[size_t(entry)] = 100 + entry;
        in.texts[size_t(entry)] = name;
    }
    // Cables get a key but no text. The offset of 200 keeps their keys apart from those of the
    // equipment as long as the entries stay below 100.
    for (const int cable : {kRowE2E1, kRowE1E3, kRowE1E0, kRowE0E4, kRowE5E4, kRowE4E6})
        in.values[size_t(cable)] = 200 + cable;
    in.signalName = "Sig";
    in.signalPC = 77;
    return in;
}

// The enabled items as a list of indexes, "-" for none.
QString Enabled(const SchemMenu& menu)
{
    QStringList items;
    // The indexes come out in ascending order and without spaces, so the table must list them that
    // way: items 0 and 2 enabled give "0,2".
    for (int i = 0; i < kSchemMenuItems; ++i)
        if (menu.enabled(i))
            items << QString::number(i);
    return items.isEmpty() ? "-" : items.join(",");
}

// An item counts as shown when it has a caption, enabled or not: C5 out of edit mode shows 1 item
// and enables none.
int Shown(const SchemMenu& menu)
{
    return int(
        std::count_if(menu.captions.begin(), menu.captions.end(), [](const QString& c) { return !c.isEmpty(); }));
}

TEST(SchemMenus, ItemsShownAndEnabledInAndOutOfEditMode)
{
    // Out of edit mode these codes enable either items 0 to 3 or nothing. A gap in an editing list
    // is an item that keeps its caption but is disabled: C4 shows 15 items and leaves 4, 7 to 10,
    // 13 and 14 disabled.
    const MenuItemCase cases[] = {
        {"A0", 7, "0,1,2,3", "0,1,2,3,4,5,6"},
        {"F2", 7, "0,1,2,3", "0,1,2,3,4,5,6"},
        {"C5", 1, "-", "0"},
        {"B0", 15, "0,1,2,3", "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14"},
        {"W8", 12, "0,1,2,3", "0,1,2,3,4,5,6,7,8,9,10,11"},
        {"F7", 3, "-", "0,1,2"},
        {"Y3", 1, "-", "0"},
        {"C0", 15, "0,1,2,3", "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14"},
        {"C1", 15, "0,1,2,3", "0,1,2,3,4,5,6,7,9,10,11,12,13,14"},
        {"C3", 15, "0,1,2,3", "0,1,2,3,4,5,6,9,10,11,12,13,14"},
        {"C4", 15, "0,1,2,3", "0,1,2,3,5,6,11,12"},
        {"M2", 14, "0,1,2,3", "0,1,2,3,4,5,7,8,9,10,11,12,13"},
        {"M3", 14, "0,1,2,3", "0,1,2,3,4,5,8,9,10,11,12,13"},
        {"X2", 15, "0,1,2,3", "0,1,2,3,4,5,6,8,9,10,11,12,13,14"},
        {"X4", 15, "0,1,2,3", "0,1,2,3,4,6,9,10"},
    };
    for (const MenuItemCase& c : cases) {
        const SchemMenu browsing = SchemMenuFor(Row(c.code, false));
        const SchemMenu editing = SchemMenuFor(Row(c.code, true));
        EXPECT_TRUE(browsing.exists) << c.code;
        EXPECT_EQ(Shown(browsing), c.shown) << c.code;
        EXPECT_EQ(Enabled(browsing), c.browsing) << c.code;
        EXPECT_EQ(Enabled(editing), c.editing) << c.code;
    }
    // A code without a menu, the empty one included, is reported through exists, even in edit
    // mode.
    for (const char* code : {"", "A9", "Q1"})
        EXPECT_FALSE(SchemMenuFor(Row(code, true)).exists) << code;
}

TEST(SchemMenus, CaptionsNameTheRowsEquipmentAndSides)
{
    const SchemMenu branch = SchemMenuFor(Row("Z0", true));
    EXPECT_EQ(branch.captions[4], "Change E6 (Right End of Cable)");
    EXPECT_EQ(branch.captions[5], "Select existing or Add new Cable to connect E4 and E6");
    EXPECT_EQ(branch.captions[6], "Disconnect E6 (Right End of Cable)");
    EXPECT_EQ(branch.actions[6].act, SchemMenuAct::ChangeEndEquip);
    // The disconnect item carries the slots of the equipment and the cable, not their keys.
    EXPECT_EQ(branch.actions[6].equipSlot, kColE6);
    EXPECT_EQ(branch.actions[6].cableSlot, kColE4E6);
    EXPECT_TRUE(branch.actions[6].flag);
    // W0 is the left-hand counterpart of Z0: the same item names E5 and the left end.
    EXPECT_EQ(SchemMenuFor(Row("W0", true)).captions[4], "Change E5 (Left End of Cable)");

    // A cable drawn between E1 (outer, left) and E0 (inner, right).
    const SchemMenu cable = SchemMenuFor(Row("F6", true));
    EXPECT_EQ(cable.captions[3], "Show Signal Data for Sig");
    EXPECT_EQ(cable.actions[3].key, 77);
    EXPECT_EQ(cable.captions[8], "Select existing or Add new Cable to connect  to E0");
    EXPECT_TRUE(cable.actions[8].flag);  // the inner end is the right end: it receives
    EXPECT_EQ(cable.captions[11], "Disconnect from E0 (Right End of Cable) and connect to other Equipment");
    // Of the two disconnect items, the one for the inner end E0 asks for a new centre and the one
    // for the outer end E1 does not.
    EXPECT_TRUE(cable.actions[11].recentre);
    EXPECT_EQ(cable.captions[13], "Disconnect from E1 (Left End of Cable) and connect to other Equipment");
    EXPECT_FALSE(cable.actions[13].recentre);
    EXPECT_EQ(cable.captions[14], "Change E1 (Left End of Cable)");
    EXPECT_EQ(cable.actions[14].act, SchemMenuAct::SelEquipForEnd);
    EXPECT_EQ(cable.actions[14].key, 100 + kRowE1);
    EXPECT_EQ(cable.actions[6].cable, 200 + kRowE1E0);

    // With one end free the flow is offered from the free end (key 0, no name) to the inner end.
    const SchemMenu free = SchemMenuFor(Row("F8", true));
    EXPECT_EQ(free.captions[9], "Select Equipment for Left End of Cable");
    EXPECT_EQ(free.actions[5].key, 0);
    EXPECT_EQ(free.actions[5].name, "");
    EXPECT_EQ(free.actions[5].key2, 100 + kRowE0);
    EXPECT_EQ(free.captions[12], "");
    EXPECT_EQ(SchemMenuFor(Row("Y1", true)).captions[9], "Select Equipment for Right End of Cable");

    // The equipment menus: pairs, then the six disconnect items.
    const SchemMenu e4 = SchemMenuFor(Row("X0", true));
    EXPECT_EQ(e4.captions[8], "Select existing or Add new Cable to connect E5 and E4");
    EXPECT_EQ(e4.captions[9], "Disconnect all E4 Inputs");
    EXPECT_EQ(e4.captions[14], "Disconnect all E4 Bi-Dir I/O and connect to other Equipment");
    EXPECT_TRUE(e4.actions[14].kinds.bothWays && e4.actions[14].flag);
    // The disconnect items start at 8 here, one place earlier than for X0, so the six end at 13
    // and item 14 has no caption.
    const SchemMenu e0 = SchemMenuFor(Row("M0", true));
    EXPECT_EQ(e0.captions[8], "Disconnect all E0 Inputs");
    EXPECT_EQ(e0.captions[11], "Disconnect all E0 Outputs and connect to other Equipment");
    EXPECT_TRUE(e0.actions[11].kinds.outputs && !e0.actions[11].kinds.inputs);
    EXPECT_EQ(e0.captions[14], "");
    EXPECT_EQ(e0.actions[4].act, SchemMenuAct::DisconReconEquip);
    EXPECT_TRUE(e0.actions[4].kinds.inputs && e0.actions[4].kinds.outputs && e0.actions[4].flag);

    // The free end's one item names the cable and the free slot's key (0).
    SchemMenuInput in = Row("A1", true);
    // A key of 0 marks the end as free, although the slot's text is still "E2".
    in.values[kRowE2] = 0;
    const SchemMenu end = SchemMenuFor(in);
    EXPECT_EQ(end.captions[0], "Select Equipment to connect to Cable...");
    EXPECT_EQ(end.actions[0].key, 0);
    EXPECT_EQ(end.actions[0].cable, 200 + kRowE2E1);
}

}  // namespace
