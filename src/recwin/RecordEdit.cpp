/*
 * Turns an open slot's rights fields into flags; any non-zero value grants the right.
 */
#include "recwin/RecordEdit.h"

#include "core/data/M_SlotRecord.h"

RecordEditRights RecordEditRightsOf(qint16 slot)
{
    if (!SlotIsOpen(slot))
        return {};
    const DBSlotInfo& info = gDBSlots[slot];
    return {info.PUZZAA != 0, info.PUZZAE != 0, info.PUZZSE != 0};
}
