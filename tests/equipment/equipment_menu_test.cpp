/*
 * Runs EQMenuStateSet over a table of situations and compares what it leaves in a MenuState and a
 * ToolbarState with the expected flags. Each row gives the current item, edit mode and slot rights
 * that go in, then the toolbar flags and Record menu flags that must come out. Both states are
 * built anew per row and partly preset, so the checks after the call also show which settings it
 * clears and which it leaves alone.
 */
#include <gmock/gmock.h>

#include "core/M_MainMenu.h"
#include "core/data/M_SlotInfo.h"
#include "equipment/M_EQMenus.h"
#include "support/ToolbarFlags.h"

namespace {

// Flags are -1 for on and 0 for off. Both arrays are compared by position, so a new flag needs the
// same place in the case rows and in the arrays the test builds.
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
    // In the fourth row editing is true, yet without the schematic right the edit button and the
    // menu check come out 0, and so does delete. Without a current item, add stays -1 while print,
    // add copy and delete are 0.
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
        // Save and row insert are switched on beforehand so that the zeros expected below can come
        // only from the call.
        toolbar.show(Command::RecordSave, true);
        toolbar.show(Command::RowInsert, true);
        EQMenuStateSet(c.current, c.editing, c.rights, menu, toolbar);
        const std::array<qint16, 6> buttons = {ButtonFlag(toolbar, Command::PrintLabels),
                                               ButtonFlag(toolbar, Command::RecordAddNew),
                                               ButtonFlag(toolbar, Command::RecordAddCopy),
                                               ButtonFlag(toolbar, Command::AllowEdit),
                                               toolbar.EditModeOn,
                                               ButtonFlag(toolbar, Command::SearchReplace)};
        const auto flag = [](bool on) -> qint16 { return on ? -1 : 0; };
        const std::array<qint16, 6> items = {
            flag(menu.enables(Command::AllowEdit)),    flag(menu.AllowEditChecked),
            flag(menu.enables(Command::RecordAddNew)), flag(menu.enables(Command::RecordAddCopy)),
            flag(menu.enables(Command::RecordDelete)), flag(menu.enables(Command::SearchReplace))};
        EXPECT_EQ(buttons, c.buttons) << c.what;
        EXPECT_EQ(items, c.items) << c.what;
        EXPECT_EQ(toolbar.BtnPrintTip, "Print Equipment");
        EXPECT_EQ(toolbar.BtnSingle, -1) << "view buttons stay";
        EXPECT_EQ(ButtonFlag(toolbar, Command::RecordSave), 0);
        EXPECT_EQ(ButtonFlag(toolbar, Command::RowInsert), 0);
        EXPECT_EQ(ButtonFlag(toolbar, Command::Sort), -1);
        EXPECT_EQ(ButtonFlag(toolbar, Command::Find), -1);
        EXPECT_FALSE(menu.enables(Command::RecordSave));
        // Toolbar and menu differ here: PrintLabels stays off in the menu even in rows whose print
        // button is -1, just as Sort is on only in the toolbar.
        EXPECT_FALSE(menu.enables(Command::PrintLabels));
        EXPECT_FALSE(menu.enables(Command::Sort));
        EXPECT_EQ(menu.RecordCaption, "Equipment");
    }
}

}  // namespace
