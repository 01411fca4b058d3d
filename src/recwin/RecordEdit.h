#pragma once
#include <QtGlobal>

#include "core/M_MainMenu.h"
#include "core/data/M_Sync.h"
#include "recwin/M_RSStatus.h"

// The edit state every record window keeps beside where its recordset stands, and the rights of
// its database slot that decide what the window lets the user change.

struct RecordEditState : RecordStatus {
    bool DataChanged = false;  // the current record has edits not yet written
    bool CurrentVis = false;   // a current record is shown
    bool RsIsEditing = false;  // the window's recordset is in edit mode
    bool AllowUpdate = false;  // editing and changes are allowed in the window
    MenuState Menu;
    ToolbarState Toolbar;
    SyncCounters Sync;  // the window's copy of the slot's change counters
};

// The slot's rights the window's flags depend on.
struct RecordEditRights {
    bool Add = false;      // PUZZAA
    bool Edit = false;     // PUZZAE
    bool Session = false;  // PUZZSE
};

// The rights of a database slot (all false for a slot that is not open).
RecordEditRights RecordEditRightsOf(qint16 slot);
