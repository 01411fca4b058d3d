#pragma once
#include <QtGlobal>

#include "core/M_MainMenu.h"
#include "core/data/M_SlotInfo.h"

struct LabelWindowState;

// Which items of the main window's menus the label grid enables, from the window's state and
// its slot's rights.  The Edit items and the buttons of the toolbar come from the edit
// bookkeeping; this sets the File, Record, Find/Goto, Columns and Tools items.

// The slot's rights the label grid's commands depend on.
struct CLGridRights {
    bool Add = false;      // PUZZAA
    bool Edit = false;     // PUZZAE
    bool Delete = false;   // PUZZAD
    bool Session = false;  // PUZZSE, the schematic edit right the label windows also require
};
// The rights of a slot; none for a slot that is not open.
CLGridRights CLGridRightsOf(qint16 slot);

// The window's columns.
struct CLGridPosition {
    bool ColVisible = false;    // the grid has a current column
    bool ColumnsReady = false;  // the window has been activated once
};

void CLGridMenuStateSet(const LabelWindowState& state, const ToolbarState& toolbar, const CLGridPosition& position,
                        const CLGridRights& rights, qint16 slot, MenuState& menu);
