#pragma once
#include "core/M_MainMenu.h"

// What the Signals window lets the main window's menus and toolbar offer, from the page in front
// (its focus code: 0 signals, 2 virtual signals, 3 presets; any other counts as 0), whether that
// page has a current item, the edit mode, the slot's rights and whether a row waits to be saved.
struct SignalsMenuSituation {
    qint32 Page = 0;
    bool CurrentItem = false;
    bool EditMode = false;
    bool CanAdd = false;       // PUZZTA
    bool CanEdit = false;      // PUZZTE
    bool CanDelete = false;    // PUZZTD
    bool PendingEdit = false;  // a grid's row holds a change not yet written
};

// Sets the fields of the records that the window's situation decides; the others keep the
// values the window gave them when it loaded.
void SignalsMenuStateFill(const SignalsMenuSituation& situation, MenuState& menu, ToolbarState& toolbar);
