#include <gmock/gmock.h>

#include "core/M_MainMenu.h"
#include "core/data/M_SlotInfo.h"
#include "equipment/M_EQMenus.h"

namespace {

struct MenuStateCase {
    const char* what;
    bool current;
    bool editing;
    DBSlotInfo rights;
    // Toolbar: print, add, add copy, allow changes, edit on, search/replace.
    std::array<qint16, 6> buttons;
    // Record menu: allow editing, its check, add, add copy, delete, search and replace.
    std::array<qint16, 6> items;
};

// Rights: add, edit, delete, schematic edit.
DBSlotInfo rights(bool add, bool edit, bool remove, bool schematic)
{
    DBSlotInfo slot;
    slot.PUZZTA = add ? -1 : 0;
    slot.PUZZTE = edit ? -1 : 0;
    slot.PUZZTD = remove ? -1 : 0;
    slot.PUZZSE = schematic ? -1 : 0;
    return slot;
}

TEST(EquipmentMenuState, ButtonsAndRecordItemsFollowTheCurrentItemEditModeAndRights)
{
    const MenuStateCase cases[] = {
        {"no current item", false, false, rights(true, true, true, true), {0, -1, 0, -1, 0, -1}, {-1, 0, -1, 0, 0, -1}},
        {"current item, all rights",
         true,
         false,
         rights(true, true, true, true),
         {-1, -1, -1, -1, 0, -1},
         {-1, 0, -1, -1, -1, -1}},
        {"editing, all rights",
         true,
         true,
         rights(true, true, true, true),
         {-1, -1, -1, -1, -1, -1},
         {-1, -1, -1, -1, -1, -1}},
        {"delete right without schematic edit",
         true,
         true,
         rights(true, true, true, false),
         {-1, -1, -1, -1, 0, -1},
         {-1, 0, -1, -1, 0, -1}},
        {"no edit right", true, true, rights(true, false, true, true), {-1, -1, -1, 0, 0, 0}, {0, 0, -1, -1, -1, 0}},
        {"no add right", true, false, rights(false, true, false, true), {-1, 0, 0, -1, 0, -1}, {-1, 0, 0, 0, 0, -1}},
    };
    for (const MenuStateCase& c : cases) {
        MenuState menu;
        menu.RecordCaption = "Equipment";
        ToolbarState toolbar;
        toolbar.BtnSingle = -1;
        toolbar.BtnSave = -1;
        toolbar.BtnRowInsert = -1;
        EQMenuStateSet(c.current, c.editing, c.rights, menu, toolbar);
        const std::array<qint16, 6> buttons = {toolbar.BtnPrint,        toolbar.BtnAdd,     toolbar.BtnAddCopy,
                                               toolbar.BtnAllowChanges, toolbar.EditModeOn, toolbar.BtnSearchReplace};
        const auto flag = [](bool on) -> qint16 { return on ? -1 : 0; };
        const std::array<qint16, 6> items = {
            flag(menu.enables(Command::AllowEdit)),    flag(menu.AllowEditChecked),
            flag(menu.enables(Command::RecordAddNew)), flag(menu.enables(Command::RecordAddCopy)),
            flag(menu.enables(Command::RecordDelete)), flag(menu.enables(Command::SearchReplace))};
        EXPECT_EQ(buttons, c.buttons) << c.what;
        EXPECT_EQ(items, c.items) << c.what;
        EXPECT_EQ(toolbar.BtnPrintTip, "Print Equipment");
        EXPECT_EQ(toolbar.BtnSingle, -1) << "view buttons stay";
        EXPECT_EQ(toolbar.BtnSave, 0);
        EXPECT_EQ(toolbar.BtnRowInsert, 0);
        EXPECT_EQ(toolbar.BtnSort, -1);
        EXPECT_EQ(toolbar.BtnFind, -1);
        EXPECT_FALSE(menu.enables(Command::RecordSave));
        EXPECT_FALSE(menu.enables(Command::PrintLabels));
        EXPECT_FALSE(menu.enables(Command::Sort));
        EXPECT_EQ(menu.RecordCaption, "Equipment");
    }
}

}  // namespace
