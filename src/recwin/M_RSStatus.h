#pragma once
#include "core/M_MainMenu.h"
#include "platform/dao/Recordset.h"

class DataControl;

// Where a record window's recordset stands.  The record windows keep these
// members for the commands that read them by name.
struct RecordStatus {
    dao::RecordsetPtr RsLabCurrent;  // the recordset of the window's data control
    bool DBLoaded = false;           // the data control has a database name
    bool RsLoaded = false;           // RsLabCurrent is a recordset
    bool RSFullCheck = false;        // take RsLabCurrent afresh at the next update
    bool RecBFirst = true;
    bool RecALast = true;
    bool RecsNone = true;
    bool RecCurrent = false;
};

// Refreshes the members from the data control (taking its recordset again when RSFullCheck is
// set, which it clears) and sets the toolbar's Sort and Find buttons from them.  False after a
// logged failure (source "RSUpdateStatus"), with the members as far as they were set.
bool RSUpdateStatus(const DataControl* datLabs, RecordStatus& status, ToolbarState& toolbar);
