#pragma once

struct DBSlotInfo;
class EquipmentView;
class MenuState;
struct ToolbarState;

// The equipment window's menu and toolbar state from whether an equipment is current, whether
// the grid is in edit mode and the slot's rights (add, edit, delete, schematic edit).  The view
// buttons stay as the records were set up.
void EQMenuStateSet(bool current, bool editing, const DBSlotInfo& rights, MenuState& menu, ToolbarState& toolbar);

// The equipment window's menu and toolbar states from its model: the Record menu captioned
// Equipment, the states EQMenuStateSet gives for its current equipment, edit mode and slot, and
// Save while the current row holds an unsaved change.
void EQCommandStates(const EquipmentView& view, MenuState& menu, ToolbarState& toolbar);
