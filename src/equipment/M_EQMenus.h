#pragma once

struct DBSlotInfo;
class MenuState;
struct ToolbarState;

// The equipment window's menu and toolbar state from whether an equipment is current, whether
// the grid is in edit mode and the slot's rights (add, edit, delete, schematic edit).  The view
// buttons stay as the records were set up.
void EQMenuStateSet(bool current, bool editing, const DBSlotInfo& rights, MenuState& menu, ToolbarState& toolbar);
