/*
 * Works out which commands the equipment window offers. EQCommandStates resets both states, has
 * EQMenuStateSet fill them from the current equipment, the edit mode and the slot's rights, and
 * then lays the Save state over the result. That order matters, because EQMenuStateSet itself
 * switches Save off.
 */
#include "equipment/M_EQMenus.h"

#include "core/M_MainMenu.h"
#include "core/data/M_SlotInfo.h"
#include "core/data/M_SlotRecord.h"
#include "equipment/EquipmentView.h"

namespace {
// EditModeOn takes -1 for on, not the 1 a plain bool conversion would give.
qint16 flag(bool on) { return on ? -1 : 0; }
}  // namespace

void EQMenuStateSet(bool current, bool editing, const DBSlotInfo& rights, MenuState& menu, ToolbarState& toolbar)
{
    const bool add = rights.PUZZTA != 0;
    const bool edit = rights.PUZZTE != 0;
    const bool remove = rights.PUZZTD != 0;
    const bool schematicEdit = rights.PUZZSE != 0;
    // The edit right alone is not enough: without the schematic edit right, or with no current
    // equipment, edit mode reads as off.
    const bool editingOn = editing && schematicEdit && edit && current;

    toolbar.show(Command::PrintLabels, current);
    toolbar.BtnPrintTip = QStringLiteral("Print Equipment");
    toolbar.show(Command::RecordAddNew, add);
    toolbar.show(Command::RecordAddCopy, add && current);
    toolbar.show({Command::AllowEdit, Command::SearchReplace}, edit);
    toolbar.EditModeOn = flag(editingOn);
    toolbar.show({Command::Sort, Command::Find}, true);
    toolbar.show({Command::RecordSave, Command::FindFirst, Command::FindPrevious, Command::FindNext, Command::FindLast,
                  Command::RowInsert, Command::RowDelete, Command::RowMoveUp, Command::RowMoveDown, Command::RowCopy,
                  Command::RowPaste},
                 false);

    // The caller sets the caption beforehand, so it is carried across the reset.
    const QString caption = menu.RecordCaption;
    MenuStateInit(menu);
    menu.RecordCaption = caption;
    menu.enable(Command::RecordSave, false);
    menu.enable(Command::AllowEdit, edit);
    menu.AllowEditChecked = editingOn;
    menu.enable(Command::RecordAddNew, add);
    menu.enable(Command::RecordAddCopy, add && current);
    // Deleting takes two rights: with PUZZTD set and PUZZSE 0 it stays disabled.
    menu.enable(Command::RecordDelete, schematicEdit && remove && current);
    menu.enable(Command::SearchReplace, edit);
}

void EQCommandStates(const EquipmentView& view, MenuState& menu, ToolbarState& toolbar)
{
    MenuStateInit(menu);
    menu.RecordCaption = QStringLiteral("Equipment");
    TBarStateInit(toolbar, view.slot());
    EQMenuStateSet(view.current().pc > 0, view.editing(), gDBSlots[view.slot()], menu, toolbar);
    // A change kept pending in the current row is saved by Save, as by leaving the row.
    toolbar.show(Command::RecordSave, view.unsavedRow());
    menu.enable(Command::RecordSave, view.unsavedRow());
}
