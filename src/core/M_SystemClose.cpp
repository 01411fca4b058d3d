/*
 * DBClose clears the slot's path; the index is unchecked and must be valid.
 */
#include "core/M_SlotRecord.h"
#include "core/M_System.h"

bool DBClose(qint16 slot)
{
    gDBSlots[slot].Path.clear();
    return true;
}
bool DBAnyUserDBsOpen(qint16& any)
{
    any = 0;
    return true;
}
bool DBDatabaseSaveAs(qint16) { return false; }
